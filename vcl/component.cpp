/*
 * Implements ownership: an owner lists its components and frees them from the back, and one
 * deleted on its own takes itself off the list.
 */
#include "vcl/component.h"

#include <algorithm>

namespace vcl {

void TObject::Free() {
    // Called before delete, because inside the base destructor an override would no longer be
    // reached.
    BeforeDestruction();
    delete this;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) owner_->Remove(this);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Already off the list and now without an owner, the component does not call Remove from
        // its destructor.
        last->owner_ = nullptr;
        last->Free();
    }
}

void TComponent::Remove(TComponent* component) {
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}

}  // namespace vcl
