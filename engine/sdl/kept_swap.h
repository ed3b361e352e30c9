// Whether a swap keeps the back buffer's image, on X11 windows drawn through GLX: a frame config whose swap
// copies the back buffer to the window (GLX_OML_swap_method's "copy") leaves the back buffer as it was, so
// the next frame may draw over the last one instead of copying it back first. The answer is asked of the
// GL library SDL loaded; under any other window system (EGL, Wayland, the browser) it is always no.
#pragma once

namespace engine::sdl {

// Whether the current context draws into a window whose swap keeps the back buffer.
bool SwapKeepsBackBuffer();

// The X visual of a frame config like the current window's in every size and kind (colour, depth, stencil,
// samples, sRGB, double buffering) whose swap keeps the back buffer; 0 when there is none (or no GLX).
unsigned long KeepingTwinVisual();

}  // namespace engine::sdl
