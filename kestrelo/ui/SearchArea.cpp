/*
 * Connects the search box, the filters and the tag grid to the model and stacks them in whole
 * units. The sliders, the filter bar and the grid receive their model objects at construction,
 * while the text box is wired by hand: typing, Return and the clear button all end in
 * takeSearchText. The constructor needs a model; later calls test the weak reference, as the model
 * may be gone by then.
 */
#include "SearchArea.h"
#include "Kestrelo.h"
#include "TagGritGUI.h"
#include "TarrowLook.h"
#include "ToolbarSlider.h"
#include "TypeFilterListGUI.h"

SearchArea::SearchArea (Kestrelo* m)
    : model (m)
{
    jassert (m != nullptr);
    auto* look = TarrowLook::getInstance();
    const int u = look->unitSize;

    tagGrid = std::make_unique<TagGritGUI> (&m->getTagGrit());
    typeFilterBar = std::make_unique<TypeFilterListGUI> (m);
    unrated = std::make_unique<ToolbarSlider> (&m->getTagGrit().getUnrated(), juce::String());
    qualityFilter = std::make_unique<ToolbarSlider> (&m->getTagGrit().getQuality(), juce::String());
    random = std::make_unique<ToolbarSlider> (&m->getRandom(), juce::String());

    for (auto* c : std::initializer_list<juce::Component*> { tagGrid.get(), typeFilterBar.get(), unrated.get(),
                                                              qualityFilter.get(), random.get(),
                                                              &searchBox, &clearButton, &refreshButton })
        addAndMakeVisible (c);

    refreshButton.setComponentID ("Refresh");
    searchBox.setComponentID ("SearchBox");
    clearButton.setComponentID ("ClearSearch");
    qualityFilter->setComponentID ("QualityFilter");
    unrated->setComponentID ("Unrated");
    random->setComponentID ("Random");

    qualityFilter->setIcon ("starFilter");
    unrated->setIcon ("zero");
    random->setIcon ("random");
    qualityFilter->setClickToPosition();

    searchBox.setTextToShowWhenEmpty ("<search term>", look->dimWhiteColour);
    searchBox.setColour (juce::TextEditor::textColourId, look->whiteColour);
    // The stored text is put back without a change notice, so building the area does not set the
    // search text again.
    searchBox.setText (m->getSearchText().getName(), false);

    refreshButton.addListener (this);
    clearButton.addListener (this);
    searchBox.addListener (this);

    // This comes last because a change of size calls resized, which uses the child components. The
    // width is one unit per filter switch: 12 switches at u = 20 give 240.
    setBounds (getX(), getY(), typeFilterBar->getSwitches().size() * u, getPreferredHeight());
}

SearchArea::~SearchArea()
{
    searchBox.removeListener (this);
    clearButton.removeListener (this);
    refreshButton.removeListener (this);
}

int SearchArea::getPreferredHeight() const
{
    const int u = TarrowLook::getInstance()->unitSize;
    // Without a model, or with a negative row count, only the three fixed units remain. Five rows
    // at u = 20 give 100 + 60 = 160.
    const int rows = model != nullptr ? juce::jmax (0, model->getTagGrit().getNumRows()) : 0;
    return rows * u + 3 * u;
}

void SearchArea::resized()
{
    const int u = TarrowLook::getInstance()->unitSize;
    const int w = getWidth();

    refreshButton.setBounds (0, 0, u, u);
    // With w = 400 and u = 20 the box is 360 / 2 - 40 = 140 wide and ends at 160, the clear button
    // ends at 180, and the rating filter fills 180 to 360.
    searchBox.setBounds (u, 0, (w - 2 * u) / 2 - 2 * u, u);
    clearButton.setBounds (searchBox.getRight(), 0, u, u);
    unrated->setBounds (w - 2 * u, 0, u, u);
    random->setBounds (w - u, 0, u, u);
    // The filter starts beside the clear button, not under it: its zero end is where a
    // click can reach it.
    qualityFilter->setBounds (clearButton.getRight(), 0, juce::jmax (0, (w - 2 * u) - clearButton.getRight()), u);
    typeFilterBar->setBounds (0, u, w, 2 * u);
    // The bar's height was set just above, so the grid starts at 3 * u, the same three units that
    // getPreferredHeight adds to the rows.
    tagGrid->setBounds (0, u + typeFilterBar->getHeight(), w, tagGrid->getHeight());

    // The grid keeps its own height ("rows" units); the box's text follows its height.
    searchBox.applyFontToAllText (searchBox.getFont().withHeight (0.8f * (float) searchBox.getHeight()), true);
}

void SearchArea::takeSearchText()
{
    if (auto* m = model.get())
        m->getSearchText().setName (searchBox.getText());
}

void SearchArea::textEditorTextChanged (juce::TextEditor&)       { takeSearchText(); }
void SearchArea::textEditorReturnKeyPressed (juce::TextEditor&)  { takeSearchText(); }

void SearchArea::buttonClicked (juce::Button* button)
{
    // Clearing asks for a change notice, so the model's search text is emptied through
    // textEditorTextChanged.
    if (button == &clearButton)
        searchBox.setText ({}, true);
    else if (button == &refreshButton)
        if (auto* m = model.get())
            m->refresh();
}
