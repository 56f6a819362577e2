#include "OverLayComponent.h"
#include "LayoutSlotProvider.h"

OverLayComponent::~OverLayComponent() = default;

void OverLayComponent::setProvider (LayoutSlotProvider* newProvider)
{
    provider = newProvider;
}

LayoutSlotProvider* OverLayComponent::getProvider() const
{
    return provider.get();
}
