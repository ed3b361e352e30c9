/*
 * Draws an image back to front: shadow, then sprite, gradient or plain fill in that order of
 * preference, then outline.
 */
#include "engine/ui/image.h"

namespace engine::ui {

void Image::DrawUi(UiDrawContext& context) {
  const UiRect& rect = context.rect;
  const float radius = context.Px(cornerRadius);
  if (shadow.enabled) {
    Color c = shadow.color;
    // Only the tint's alpha is used, so the shadow fades with the image but keeps its own colour.
    c.a *= context.alpha * context.tint.a;
    // A negative inset grows the rectangle: spread 4 at scale 2 pushes each edge out 8 pixels, and
    // the radius grows equally.
    const UiRect shadowRect = rect.Offset(shadow.offset * context.scale).Inset(-context.Px(shadow.spread));
    context.shapes.AddShadow(context.list, shadowRect, radius + context.Px(shadow.spread), context.Px(shadow.blur), c,
                             context.clip);
  }
  if (sprite) {
    context.list.UseTexture(sprite);
    context.list.Add({rect, uvRect, sprite->Id(), context.Apply(color), context.clip});
  } else if (useGradient) {
    context.shapes.AddVerticalGradient(context.list, rect, context.Apply(color), context.Apply(gradientTop),
                                       context.clip);
  } else {
    context.shapes.AddRoundedRect(context.list, rect, radius, context.Apply(color), context.clip);
  }
  if (outlineWidth > 0.0f)
    context.shapes.AddRing(context.list, rect, radius, context.Px(outlineWidth), context.Apply(outlineColor),
                           context.clip);
}

}  // namespace engine::ui
