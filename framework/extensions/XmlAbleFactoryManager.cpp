/*
 * Categories own the factories, while a flat array of plain pointers gives each its registration
 * index; the two are filled and emptied together. Lookup by XML, by one-based id and by menu
 * result all go through that flat array and end in the chosen factory's create. The type menu
 * turns indexes into item ids and createFromMenuResult turns them back, so both must use the same
 * offset.
 */
#include "XmlAbleFactoryManager.h"
#include "DialogService.h"
#include "SVGIcon.h"
#include "TarrowLook.h"

XmlAbleFactoryManager::XmlAbleFactoryManager() = default;

XmlAbleFactoryManager::~XmlAbleFactoryManager()
{
    clear();
    // Weak references read null from here on, which is how the callback of createFromTypeMenu
    // learns that the registry is gone.
    masterReference.clear();
}

void XmlAbleFactoryManager::clear()
{
    // The plain pointers go first, because clearing the categories deletes the factories they
    // point to.
    factories.clear();
    categories.clear();
}

XmlAbleFactory* XmlAbleFactoryManager::registerFactory (XmlAbleFactory* factory, const juce::String& categoryName)
{
    // A factory already known stays in its first category, even when another categoryName is
    // given.
    if (factory == nullptr || factories.contains (factory))
        return factory;

    Category* category = nullptr;

    for (auto* c : categories)
        if (c->name == categoryName)
            category = c;

    if (category == nullptr)
    {
        category = categories.add (new Category());
        category->name = categoryName;
    }

    category->factories.add (factory);
    factories.add (factory);
    return factory;
}

XmlAbleFactory* XmlAbleFactoryManager::findFactoryFor (const juce::XmlElement& xml)
{
    for (int i = factories.size(); --i >= 0;)
        if (auto* f = factories.getUnchecked (i))
            if (f->canCreateFrom (xml))
                return f;

    return nullptr;
}

XmlAbleFactoryProduct* XmlAbleFactoryManager::createFrom (const juce::XmlElement& xml)
{
    if (auto* f = findFactoryFor (xml))
        return f->create (&xml);

    return nullptr;
}

XmlAbleFactoryProduct* XmlAbleFactoryManager::createByIndex (int id)
{
    // Ids start at 1 here, unlike menu results: with three factories 1 to 3 are valid, while
    // createFromMenuResult takes 2 to 4.
    if (id < 1 || id - 1 >= factories.size())
        return nullptr;

    if (auto* f = factories.getUnchecked (id - 1))
        return f->create (nullptr);

    return nullptr;
}

void XmlAbleFactoryManager::addMenuItem (juce::PopupMenu& menu, XmlAbleFactory& factory, int id)
{
    juce::PopupMenu::Item item (factory.getFactoryName());
    item.itemID = id;
    item.isEnabled = true;
    item.isTicked = false;

    item.image = createSpriteDrawable (SVGIcon::getInstance(), factory.getIconName(),
                                       (float) TarrowLookColours::unit, TarrowLookColours::white());

    // Named after the icon, so that what a menu item shows can be told.
    if (item.image != nullptr)
        item.image->setName (factory.getIconName());

    menu.addItem (std::move (item));
}

void XmlAbleFactoryManager::fillTypeMenu (juce::PopupMenu& menu, int context)
{
    if (categories.size() == 1)
    {
        for (int i = 0; i < factories.size(); ++i)
            if (auto* f = factories.getUnchecked (i))
                if (f->isAvailableFor (context))
                    addMenuItem (menu, *f, i + 2);

        return;
    }

    for (int c = categories.size(); --c >= 0;)
    {
        auto* category = categories.getUnchecked (c);
        juce::PopupMenu sub;

        for (auto* f : category->factories)
        {
            if (! f->isAvailableFor (context))
                continue;

            // The id comes from the flat index, not from the place in the sub-menu: the third
            // registered factory gets 4 wherever it is listed. A factory absent from the flat
            // array would get 1, which createFromMenuResult rejects.
            const int index = factories.indexOf (f);
            addMenuItem (sub, *f, index >= 0 ? index + 2 : 1);
        }

        if (sub.getNumItems() > 0)
            menu.addSubMenu (category->name, sub);
    }
}

XmlAbleFactoryProduct* XmlAbleFactoryManager::createFromMenuResult (int result)
{
    if (result == 0 || result - 2 < 0 || result - 2 >= factories.size())
        return nullptr;

    if (auto* f = factories.getUnchecked (result - 2))
        return f->create (nullptr);

    return nullptr;
}

void XmlAbleFactoryManager::createFromTypeMenu (int context, std::function<void (XmlAbleFactoryProduct*)> onMade)
{
    juce::PopupMenu menu;
    fillTypeMenu (menu, context);

    juce::WeakReference<XmlAbleFactoryManager> self (this);

    DialogService::getCurrent().showMenu (menu, juce::PopupMenu::Options(),
        [self, onMade] (int result)
        {
            auto* made = self != nullptr ? self->createFromMenuResult (result) : nullptr;

            // onMade is called with nullptr too, so the receiver learns of a dismissed menu.
            // Without a receiver nobody would own the object, so it is deleted.
            if (onMade)
                onMade (made);
            else
                delete made;
        });
}
