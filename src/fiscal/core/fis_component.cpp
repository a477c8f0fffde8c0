/*
 * Keeps two kinds of links in step: the tree of owners and owned components, and the mutual
 * free-notification pairs. Construction enters a component in its owner's list and announces it
 * with opInsert. Destruction runs through Destroying, which cuts the partner links, deletes the
 * owned components and leaves the owner last.
 */
#include "fiscal/core/fis_component.h"

#include <algorithm>

namespace {

void Erase(std::vector<TComponent *> &list, TComponent *c)
{
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

} // namespace

TComponent::TComponent(TComponent *AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
}

void TComponent::Destroying()
{
    if (fDestroying)
        return;
    // Set before any notice goes out: RemoveComponent reads it, so children deleted below leave
    // without a notice, and a second call from the base destructor returns at once.
    fDestroying = true;
    // The pair is cut on both sides before the partner is told, and the list is read afresh each
    // round because a handler may change it.
    while (!fFreeNotifies.empty()) {
        TComponent *other = fFreeNotifies.back();
        fFreeNotifies.pop_back();
        Erase(other->fFreeNotifies, this);
        other->Notification(this, opRemove);
    }
    while (!fComponents.empty())
        delete fComponents.back();  // each one leaves this list itself
    if (fOwner)
        fOwner->RemoveComponent(this);
}

TComponent *TComponent::Components(int index) const
{
    return index >= 0 && index < ComponentCount() ? fComponents[size_t(index)] : nullptr;
}

TComponent *TComponent::FindComponent(const QString &name) const
{
    // A component without a name has an empty fName, which an empty search would otherwise match.
    if (name.isEmpty())
        return nullptr;
    for (TComponent *c : fComponents)
        if (c->fName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent *AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (std::find(fFreeNotifies.begin(), fFreeNotifies.end(), AComponent) == fFreeNotifies.end())
        fFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->fFreeNotifies.begin(), AComponent->fFreeNotifies.end(), this) ==
        AComponent->fFreeNotifies.end())
        AComponent->fFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent *AComponent)
{
    if (!AComponent)
        return;
    Erase(fFreeNotifies, AComponent);
    Erase(AComponent->fFreeNotifies, this);
}

void TComponent::Notification(TComponent *AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // A copy: a handler may free components of this owner.
    const std::vector<TComponent *> owned = fComponents;
    // Newest first; a pointer from the copy is used only while the live list still holds it.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        if (std::find(fComponents.begin(), fComponents.end(), *it) != fComponents.end())
            (*it)->Notification(AComponent, Operation);
}

void TComponent::InsertComponent(TComponent *AComponent)
{
    fComponents.push_back(AComponent);
    AComponent->fOwner = this;
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent *AComponent)
{
    // Sent while the component is still listed and its owner still set.
    if (!fDestroying)
        Notification(AComponent, opRemove);
    Erase(fComponents, AComponent);
    AComponent->fOwner = nullptr;
}
