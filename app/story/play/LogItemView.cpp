/*
 * Writes the label before the base call takes the text by move.
 */
#include "app/story/play/LogItemView.h"

void LogItemView::Refresh(std::shared_ptr<std::string> text) {
    if (_text) _text->SetText(text ? *text : std::string());
    Orvane::ViewBase<std::string>::Refresh(std::move(text));
}
