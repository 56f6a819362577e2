#include "TestSupport.h"
#include "ParameterSlider.h"
#include "ParameterPropertyComp.h"
#include "OnOffParameter.h"
#include "SteppedParameter.h"
#include "MorvHistory.h"
#include "SVGIcon.h"

namespace
{
    struct HistoryHost : juce::Component, HistorySource
    {
        MorvHistory* getHistory() override   { return &history; }
        MorvHistory history;
    };

    struct MenuItem { int id; juce::String text; bool ticked; bool header; };

    std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItem> items;

        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        {
            auto& item = i.getItem();

            if (! item.isSeparator)
                items.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader });
        }

        return items;
    }

    struct Refuser : ParameterOptionHandler
    {
        bool optionChosen (Parameter*, ParameterOption*) override   { ++calls; return true; }
        int calls = 0;
    };
}

TEST (ParameterMenu, OffersTheOptionsAndSetsTheChoiceUndoably)
{
    testing_support::ScriptedDialogs dialogs;
    HistoryHost host;
    OnOffParameter power ("power", true);
    ParameterSlider slider (&power, {}, false);
    host.addChildComponent (slider);

    dialogs.menuAnswers.push_back (1);      // "off"
    host.history.beginNewTransaction ("power");
    power.showPopupMenu (&slider, 0);

    ASSERT_EQ (dialogs.menusShown.size(), 1);
    const auto items = itemsOf (dialogs.menusShown[0]);
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "off");
    EXPECT_FALSE (items[0].ticked);
    EXPECT_EQ (items[1].id, 2);
    EXPECT_EQ (items[1].text, "on");
    EXPECT_TRUE (items[1].ticked);

    EXPECT_EQ (power.getValue(), 0.0);
    EXPECT_GE (host.history.getNumActionsInCurrentTransaction(), 1);
    ASSERT_TRUE (host.history.undo());
    EXPECT_EQ (power.getValue(), 1.0);
}

TEST (ParameterMenu, DismissedOrModulationOnlyAnswersChangeNothing)
{
    testing_support::ScriptedDialogs dialogs;
    HistoryHost host;
    SteppedParameter cols ("cols", 3, 2);
    ParameterSlider slider (&cols, {}, false);
    host.addChildComponent (slider);

    for (int answer : { 0, 150, 2000, 4, -1 })
    {
        dialogs.menuAnswers.push_back (answer);
        cols.showPopupMenu (&slider, 0);
        EXPECT_EQ (cols.getValue(), 2.0) << answer;
        EXPECT_FALSE (host.history.canUndo()) << answer;
    }

    const auto items = itemsOf (dialogs.menusShown[0]);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[2].text, "3");
    EXPECT_TRUE (items[1].ticked);
}

TEST (ParameterMenu, OptionHandlerTakesTheChoice)
{
    testing_support::ScriptedDialogs dialogs;
    OnOffParameter p ("p", false);
    int object = 0;
    Refuser handler;
    p.getOptions()[1]->setHandler (&handler);
    p.getOptions()[1]->setObject (&object);
    ParameterSlider slider (&p, {}, false);

    dialogs.menuAnswers.push_back (2);
    p.showPopupMenu (&slider, 0);

    EXPECT_EQ (handler.calls, 1);
    EXPECT_EQ (p.getValue(), 0.0);
    EXPECT_EQ (p.getSelectedOptionObject(), &object);
}

TEST (ParameterMenu, OptionIconsComeFromTheIconSheet)
{
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (square);
    SVGIcon::getInstance()->addIcon ("bee", std::move (icon));

    SimpleParameter p ("p", 0, 2, 0);
    p.addOption (new ParameterOption ("plain", 0));
    p.addOption (new ParameterOption ("bee", 1));
    p.addOption (new ParameterOption ("unknown", 2));
    p.getOptions()[1]->setIconName ("bee");
    p.getOptions()[2]->setIconName ("nothing-of-that-name");

    juce::PopupMenu menu;
    EXPECT_EQ (p.addOptionItems (menu, 0), 4);

    std::vector<const juce::Drawable*> images;
    for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        images.push_back (i.getItem().image.get());

    ASSERT_EQ (images.size(), 3u);
    EXPECT_EQ (images[0], nullptr);
    ASSERT_NE (images[1], nullptr);
    EXPECT_EQ (images[2], nullptr);
    EXPECT_FLOAT_EQ (images[1]->getDrawableBounds().getWidth(), 10.0f);   // the path is kept; the transform fits it
}

TEST (ParameterMenu, WorksWithoutASlider)
{
    testing_support::ScriptedDialogs dialogs;
    OnOffParameter p ("p", false);
    dialogs.menuAnswers.push_back (2);
    p.showPopupMenu (nullptr, 0);
    EXPECT_EQ (p.getValue(), 1.0);
}

TEST (ParameterSliderBase, GestureRecordsOneStepInTheHistoryAbove)
{
    HistoryHost host;
    SteppedParameter rows ("rows", 50, 15);
    ParameterSlider slider (&rows, {}, false);
    host.addChildComponent (slider);

    slider.beginGesture();
    rows.setValue (20.0, nullptr);
    rows.setValue (30.0, nullptr);
    host.history.beginNewTransaction ("rows");
    slider.commitGesture();

    EXPECT_EQ (host.history.getNumActionsInCurrentTransaction(), 1);
    host.history.undo();
    EXPECT_EQ (rows.getValue(), 15.0);

    slider.setAllValues (40.0);      // through the history found above the slider
    EXPECT_EQ (rows.getValue(), 40.0);
    EXPECT_TRUE (host.history.canUndo());
}

TEST (ParameterSliderBase, HoldsItsParameterWeakly)
{
    auto p = std::make_unique<OnOffParameter> ("p", true);
    std::unique_ptr<juce::Component> component (p->createComponent());
    auto* slider = dynamic_cast<ParameterSlider*> (component.get());
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->getParameter(), p.get());
    EXPECT_EQ (slider->getComponentID(), "P");
    EXPECT_FALSE (slider->isTextMode());

    p.reset();
    EXPECT_EQ (slider->getParameter(), nullptr);
    slider->beginGesture();
    slider->setAllValues (1.0);
    slider->commitGesture();
    EXPECT_EQ (slider->getParameters().size(), 1);
}

TEST (ParameterSliderBase, PropertyRowIsTitledWithTheParameter)
{
    OnOffParameter openGL ("openGL", false);
    ParameterPropertyComp row (&openGL);
    EXPECT_EQ (row.getName(), "openGL");
    EXPECT_EQ (row.getSlider().getParameter(), &openGL);
    EXPECT_TRUE (row.getSlider().isTextMode());
    EXPECT_EQ (row.getSlider().getDisplayName(), "openGL");
}
