/*
 * Puts both recording presenters on one new child of the given root.
 */
#include "app/home/clicker/HomeStandIns.h"

void PlaceHomeStandIns(Engine::GameObject& root) {
    auto object = Engine::GameObject::Create("HomeStandIns", &root);
    object->AddComponent<DebugPresenter>();
    object->AddComponent<ShopPresenter>();
}
