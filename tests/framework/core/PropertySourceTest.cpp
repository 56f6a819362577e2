/*
 * Checks that a property source puts its rows into a property panel as one open, styled section,
 * and adds no section when it has no rows. The stub source keeps plain pointers to the rows it
 * makes, so a test can inspect them after the panel has taken them over.
 */
#include "TestSupport.h"
#include "PropertySource.h"

namespace
{
    /** A row with an opaque child, as editors of rows usually have. */
    struct Row : juce::PropertyComponent
    {
        explicit Row (const juce::String& name) : juce::PropertyComponent (name, 35)
        {
            // Row and editor start out opaque, and the row 35 high. The section's styling has to
            // change all three, so a row it missed would fail the checks.
            setOpaque (true);
            editor.setOpaque (true);
            addAndMakeVisible (editor);
        }

        void refresh() override {}
        juce::Component editor;
    };

    struct Source : PropertySource
    {
        juce::Array<juce::PropertyComponent*> getPropertyComponents() override
        {
            juce::Array<juce::PropertyComponent*> rows;

            for (int i = 0; i < numRows; ++i)
            {
                auto* row = new Row ("row " + juce::String (i));
                made.add (row);
                rows.add (row);
            }

            return rows;
        }

        int numRows = 0;
        juce::Array<Row*> made;   // owned by the panel once added
    };
}

TEST (PropertySources, ASectionOfThreeStyledRows)
{
    juce::PropertyPanel panel;
    // The rows' real height is checked below, so the panel gets a size to lay them out in.
    panel.setSize (300, 400);
    Source source;
    source.numRows = 3;

    source.addPropertiesTo (panel);

    EXPECT_EQ (panel.getSectionNames(), juce::StringArray ({ "properties" }));
    EXPECT_TRUE (panel.isSectionOpen (0));
    ASSERT_EQ (source.made.size(), 3);

    for (auto* row : source.made)
    {
        SCOPED_TRACE (row->getName().toStdString());
        EXPECT_EQ (row->getPreferredHeight(), 20);
        EXPECT_EQ (row->getHeight(), 20);
        EXPECT_FALSE (row->isOpaque());
        EXPECT_FALSE (row->editor.isOpaque());
        EXPECT_EQ (row->findColour (juce::PropertyComponent::labelTextColourId), juce::Colour (0xffffffff));
        EXPECT_TRUE (row->isShowing() || row->getParentComponent() != nullptr);
    }
}

TEST (PropertySources, NoRowsAddNoSection)
{
    juce::PropertyPanel panel;
    Source source;
    source.addPropertiesTo (panel);
    EXPECT_TRUE (panel.isEmpty());
    EXPECT_TRUE (panel.getSectionNames().isEmpty());

    // The static call follows the same rule: a title without rows adds nothing.
    PropertySource::addStyledSection (panel, {}, "empty");
    EXPECT_TRUE (panel.isEmpty());
}
