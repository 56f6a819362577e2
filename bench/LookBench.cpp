// The look-and-feel and the icon sheet: painting a whole editor-sized area (a toolbar of every
// icon as buttons, then rows of bevelled panels with text and two icons each) into an image,
// beside plain juce::Graphics fills and texts of the same cells; and one cached icon draw
// (limit 20 microseconds) beside parsing and filling the icon's path data each time.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <vector>
#include "TarrowLook.h"
#include "SVGIcon.h"

namespace
{
    constexpr int editorW = 900, editorH = 556;   // the frame editor's size without a display

    struct EditorScene
    {
        // Takes the icon names from the sheet and makes one text per row, so that texts[row] is in
        // range for each row painted.
        EditorScene()
        {
            SVGSprites sheet (SVGIcon::getSheetText());
            names = sheet.getSpriteNames();

            for (int row = 0; row < rows(); ++row)
                texts.add ("result " + juce::String (row + 1) + " - a sample name of some length.wav");
        }

        // Integer division gives 556 / 24 = 23 whole units, less one for the toolbar, so 22 rows.
        // The last row ends at 23 * 24 = 552, and the 4 pixels below it show only the background.
        int rows() const noexcept     { return editorH / unit - 1; }

        // Paints the toolbar first, then the rows under it. Both benchmarks' counts of icons and
        // panels rest on this layout: one icon and one panel per name, two icons and one panel per
        // row.
        void paintWithLook (juce::Graphics& g) const
        {
            auto& look = *TarrowLook::getInstance();
            auto& icons = *SVGIcon::getInstance();
            g.fillAll (look.darkColour);

            for (int i = 0; i < names.size(); ++i)
            {
                // Cells step by 21 pixels but are 24 wide, so neighbours overlap by 3. A cell with
                // index 43 would start at 903, beyond the 900 pixel image, and be clipped.
                const auto cell = juce::Rectangle<float> ((float) (i * (unit - 3)), 0.0f, (float) unit, (float) unit);
                look.fillRoundedBox (g, cell.getX(), 0.0f, cell.getWidth(), cell.getHeight(), look.baseColour);
                icons.drawIcon (g, names[i], cell.reduced (2.0f), look.whiteColour);
                look.drawPanel (g, cell);
            }

            for (int row = 0; row < rows(); ++row)
            {
                const float y = (float) ((row + 1) * unit);
                look.fillRoundedBox (g, 0.0f, y, (float) editorW, (float) unit, look.baseColour);
                // The modulo reuses names when there are more rows than icons. The sheet must hold
                // at least one name, since the size is the divisor.
                icons.drawIcon (g, names[row % names.size()], { 0.0f, y, (float) unit, (float) unit }, look.whiteColour);
                // The text spans x = 24 to 876, exactly the gap between the left icon and the
                // right one.
                look.drawFittedText (g, texts[row], { (float) unit, y, (float) (editorW - 2 * unit), (float) unit },
                                     juce::Justification::centredLeft, 0.0f);
                icons.drawIcon (g, "delete", { (float) (editorW - unit), y, (float) unit, (float) unit }, look.whiteColour);
                // Even rows pass 10 and odd rows -10, so both signs are part of the measured time.
                look.drawPanel (g, 0.0f, y, (float) editorW, (float) unit, row % 2 == 0 ? 10.0f : -10.0f);
            }
        }

        // Paints the same grid without the look: each icon becomes a 12 pixel white square, inset
        // by 6 in its 24 pixel cell, and no panel edges are drawn. Keep its cells in step with
        // paintWithLook, or the two times no longer cover the same area.
        void paintPlain (juce::Graphics& g) const
        {
            g.fillAll (juce::Colour (0xff292828));

            for (int i = 0; i < names.size(); ++i)
            {
                g.setColour (juce::Colour (0xff525150));
                g.fillRect (i * (unit - 3), 0, unit, unit);
                g.setColour (juce::Colours::white);
                g.fillRect (i * (unit - 3) + 6, 6, unit - 12, unit - 12);
            }

            g.setFont (12.0f);

            for (int row = 0; row < rows(); ++row)
            {
                const int y = (row + 1) * unit;
                g.setColour (juce::Colour (0xff525150));
                g.fillRect (0, y, editorW, unit);
                g.setColour (juce::Colours::white);
                g.fillRect (6, y + 6, unit - 12, unit - 12);
                g.drawText (texts[row], unit + 2, y + 2, editorW - 2 * unit - 4, unit - 4, juce::Justification::centredLeft, true);
                g.fillRect (editorW - unit + 6, y + 6, unit - 12, unit - 12);
            }
        }

        static constexpr int unit = 24;
        juce::StringArray names, texts;
    };

    void lookPaintEditorArea (benchmark::State& state)
    {
        EditorScene scene;
        juce::Image image (juce::Image::ARGB, editorW, editorH, true);

        {
            juce::Graphics g (image);
            scene.paintWithLook (g);     // renders the icons into the cache once
        }

        double lookMs = 0.0, plainMs = 0.0;

        // Both paintings go to the same image in each iteration. The Graphics context is built and
        // destroyed inside both timed spans, so its cost is in both figures.
        for (auto _ : state)
        {
            auto start = juce::Time::getMillisecondCounterHiRes();
            {
                juce::Graphics g (image);
                scene.paintWithLook (g);
            }
            const auto look = juce::Time::getMillisecondCounterHiRes() - start;

            start = juce::Time::getMillisecondCounterHiRes();
            {
                juce::Graphics g (image);
                scene.paintPlain (g);
            }
            const auto plain = juce::Time::getMillisecondCounterHiRes() - start;

            lookMs += look;
            plainMs += plain;
            // Manual time is given in seconds, hence the division. Only the look's time counts as
            // the benchmark's result; the plain time appears just as a counter.
            state.SetIterationTime (look / 1000.0);
        }

        // The sums become means per iteration, and jmax keeps the divisor at 1 or more.
        const auto n = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
        state.counters["look_ms"] = lookMs / n;
        state.counters["plain_ms"] = plainMs / n;
        state.counters["icons"] = (double) (scene.names.size() + 2 * scene.rows());
        state.SetLabel ((juce::String (editorW) + " x " + juce::String (editorH) + ", "
                          + juce::String (scene.names.size() + 2 * scene.rows()) + " icons, "
                          + juce::String (scene.rows() + scene.names.size()) + " panels").toStdString());
    }

    // Compares three ways to draw one icon: through the cache, filling an already parsed path, and
    // parsing the path data before each fill.
    void lookCachedIconDraw (benchmark::State& state)
    {
        constexpr int draws = 2000;
        auto& icons = *SVGIcon::getInstance();
        const juce::String name ("gear");
        const auto white = juce::Colours::white;
        // Ten cells of 24 pixels, matching the i % 10 that places each draw.
        juce::Image image (juce::Image::ARGB, 240, 24, true);

        // The baseline: the same icon from its path data every time, parsed and filled.
        juce::String data;
        // The lookup expects the icon in a "g" element directly under the root. If any step fails,
        // data stays empty and the check below ends the benchmark.
        if (auto xml = juce::XmlDocument::parse (SVGIcon::getSheetText()))
            if (auto* group = xml->getChildByName ("g"))
                if (auto* e = group->getChildByAttribute ("id", name))
                    data = e->getStringAttribute ("d");

        if (data.isEmpty())
        {
            state.SkipWithError ("the sheet has no gear icon");
            return;
        }

        // Requests the icon at the size and colour of the timed draws before the clock starts, so
        // that its first rendering does not fall into the cached figure.
        icons.getIconImage (name, 24, white);
        double cachedUs = 0.0, uncachedUs = 0.0, pathUs = 0.0;
        const auto cachedPath = icons.getSpritePath (name);

        for (auto _ : state)
        {
            juce::Graphics g (image);

            auto start = juce::Time::getMillisecondCounterHiRes();
            for (int i = 0; i < draws; ++i)
                icons.drawIcon (g, name, { (float) (24 * (i % 10)), 0.0f, 24.0f, 24.0f }, white);
            // Milliseconds for the whole loop become microseconds per draw: 10 ms for 2000 draws
            // would be 10 * 1000 / 2000 = 5.
            const auto cached = (juce::Time::getMillisecondCounterHiRes() - start) * 1000.0 / draws;

            start = juce::Time::getMillisecondCounterHiRes();
            for (int i = 0; i < draws; ++i)
            {
                g.setColour (white);
                // The fitting transform is worked out again for each draw, so its cost is part of
                // this figure, as it is of the parsing one.
                g.fillPath (cachedPath, cachedPath.getTransformToScaleToFit ((float) (24 * (i % 10)), 0.0f, 24.0f, 24.0f,
                                                                             true, juce::Justification::centred));
            }
            const auto filled = (juce::Time::getMillisecondCounterHiRes() - start) * 1000.0 / draws;

            start = juce::Time::getMillisecondCounterHiRes();
            // Only a tenth of the draws, 200, are made here; the divisor below is reduced alike,
            // so the result is still per draw.
            for (int i = 0; i < draws / 10; ++i)
            {
                const auto path = juce::Drawable::parseSVGPath (data);
                g.setColour (white);
                g.fillPath (path, path.getTransformToScaleToFit ((float) (24 * (i % 10)), 0.0f, 24.0f, 24.0f,
                                                                 true, juce::Justification::centred));
            }
            const auto uncached = (juce::Time::getMillisecondCounterHiRes() - start) * 1000.0 / (draws / 10);

            cachedUs += cached;
            pathUs += filled;
            uncachedUs += uncached;
            // This value is microseconds for a single draw, so dividing by a million gives
            // seconds. The reported time is therefore that of one draw, not of the 2000.
            state.SetIterationTime (cached / 1.0e6);
        }

        const auto n = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
        state.counters["cached_us"] = cachedUs / n;
        state.counters["path_us"] = pathUs / n;
        state.counters["uncached_us"] = uncachedUs / n;
        // The verdict uses the unrounded mean and a strict comparison: 19.999 prints as 20.00 and
        // is still ok, while exactly 20 is OVER.
        state.SetLabel ((juce::String ("cached icon draw ") + juce::String (cachedUs / n, 2) + " us (limit 20 us) "
                          + (cachedUs / n < 20.0 ? "ok" : "OVER")).toStdString());
    }
}

// UseManualTime makes the library take the times set in the loop, and the fixed iteration count
// stops it from choosing its own.
BENCHMARK (lookPaintEditorArea)->UseManualTime()->Iterations (30)->Unit (benchmark::kMillisecond);
BENCHMARK (lookCachedIconDraw)->UseManualTime()->Iterations (10)->Unit (benchmark::kMicrosecond);
