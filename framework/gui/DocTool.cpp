#include "DocTool.h"

DocTool::DocTool()
{
    titles.setIgnoresCase (false);
}

DocTool::~DocTool() = default;

juce::String DocTool::getTitle (const juce::String& key) const
{
    return titles.getValue (key, {});
}

void DocTool::setTitle (const juce::String& key, const juce::String& title)
{
    titles.set (key, title);
}

void DocTool::clear()
{
    titles.clear();
}

juce::String getHelpTitle (const juce::String& key)
{
    if (auto* store = DocTool::getInstance())
        return store->getTitle (key);

    return {};
}
