// UiSharePresenter: draws the desktop share sheet's confirmation with the UI toolkit: a dark rounded toast where
// ConfirmationRect puts it, on a canvas of its own above the game's that survives scene loads. A tap on it
// dismisses it early (ShareService::Dismiss).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/platform/share/share_presenter.h"

namespace engine::share {

class UiSharePresenter final : public SharePresenter {
 public:
  static constexpr int kSortOrder = 900;   // above the game, below the advertising service's surfaces

  UiSharePresenter(Runtime& runtime, ShareService& service);
  ~UiSharePresenter() override;

  void ShowConfirmation(const ConfirmationView& view) override;
  void HideConfirmation() override;
  SceneObject* Toast() const { return _toast.Get(); }   // on screen now, or nullptr

 private:
  Runtime& _runtime;
  ShareService& _service;
  Ref<SceneObject> _root;
  Ref<SceneObject> _toast;
};

void UseUiPresenter(Runtime& runtime);   // installs a UiSharePresenter on the runtime's share service

}  // namespace engine::share
