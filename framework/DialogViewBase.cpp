#include "framework/DialogViewBase.h"

namespace Orvane {

void DialogView::SetParameters(std::shared_ptr<DialogParameter> p) {
    if (!p) return;
    SetBody(p->Body);
    SetTitle(p->Title);
}

void DialogView::SetBody(const std::string& body) {
    if (_body) _body->SetText(body);  // text layout is computed at every query: nothing to mark
}

void DialogView::SetTitle(const std::string& title) {
    if (_title) _title->SetText(title);
}

void DialogView::PlayOpen() {
    DialogViewBaseOf<DialogParameter>::PlayOpen();
    Engine::Canvas::ForceUpdateCanvases();  // open at the final size
}

}  // namespace Orvane
