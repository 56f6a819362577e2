// The file-type filter bar.

#include "BrowserTestSupport.h"
#include "ItemTypeFilter.h"
#include "ParameterSlider.h"
#include "TypeFilterListGUI.h"

using namespace browser_test;

TEST (TypeFilterBar, FiveSquaresCentredInTheModelsOrder)
{
    Browser f;
    TypeFilterListGUI bar (f.model.get());
    // The loop below indexes the first five switches, so a wrong count has to stop the test here.
    ASSERT_EQ (bar.getSwitches().size(), 5);

    const juce::StringArray ids { "ItemTypeFLAC", "ItemTypeWAV", "ItemTypeAIFF", "ItemTypeOGG", "ItemTypeWIN" };

    struct Case { int width; int x0; };
    // The row of five 24 pixel squares is 120 wide and starts at half of what is left, never below
    // 0: 200 gives 80 / 2 = 40, 123 gives 3 / 2 = 1 in whole pixels, and 100 is too narrow, so it
    // starts at 0.
    for (const auto& c : { Case { 200, 40 }, Case { 100, 0 }, Case { 121, 0 }, Case { 123, 1 } })
    {
        bar.setSize (c.width, 24);

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (bar.getSwitches()[i]->getBounds(), juce::Rectangle<int> (c.x0 + i * 24, 0, 24, 24)) << c.width;
            EXPECT_EQ (bar.getSwitches()[i]->getComponentID(), ids[i]);
        }
    }

    bar.setSize (200, 24);
    savePng (paintOf (bar), "type-filter-bar.png");
}

TEST (TypeFilterBar, TheWavSwitchAloneLeavesOnlyWavFiles)
{
    Browser f;
    TypeFilterListGUI bar (f.model.get());
    bar.setSize (200, 24);

    auto* wav = f.filter ("WAV file");
    ASSERT_NE (wav, nullptr);
    wav->setValue (1.0, nullptr);
    // The results are checked only after the search that follows the changed switch, or the old
    // rows could still be there.
    f.waitForSearch();
    EXPECT_EQ (f.ids().size(), 3);

    for (int row = 0; row < f.model->getResults().getNumRows(); ++row)
        EXPECT_EQ (f.model->getResults().getItem (row)->getStoredType(), "WAV file");

    savePng (paintOf (bar), "type-filter-bar-wav.png");
    wav->setValue (0.0, nullptr);
    f.waitForSearch();
    EXPECT_EQ (f.ids().size(), 6);
}
