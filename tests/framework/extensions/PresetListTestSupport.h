#pragma once

// A small object that saves and applies presets of the type "amp", and a fixture that gives
// each test its own factory and user preset folders inside the test process's data folders.

#include "TestSupport.h"
#include "PresetList.h"
#include "DataFolders.h"
#include "MorvHistory.h"
#include "SimpleParameter.h"
#include "SVGIcon.h"

namespace preset_test
{
    /** Its state is one parameter "gain"; its presets are "preset" elements of type "amp". */
    class Amp : public XmlAble,
                public PresetSource,
                public PresetListListener
    {
        MORV_XMLABLE_TYPE ("Amp")

    public:
        std::unique_ptr<Preset> createPreset (PresetListBase*, int xmlMode) override
        {
            auto preset = std::make_unique<Preset> ("amp", 1.0);
            gain.addToParameterXml (*preset, xmlMode, {});
            return preset;
        }

        void readXml (const juce::XmlElement& e, int xmlMode, juce::UndoManager* history) override
        {
            gain.restoreFromParameterXml (e, xmlMode, history, {});
        }

        void presetSelected (PresetListBase* list, const juce::XmlElement& preset,
                             juce::UndoManager* history, int xmlMode) override
        {
            ++applied;
            lastApplied = preset.getStringAttribute ("name");
            lastHistory = history;
            lastMode = xmlMode;
            PresetListListener::presetSelected (list, preset, history, xmlMode);
        }

        SimpleParameter gain { "gain", 0.0, 10.0, 1.0 };
        int applied = 0;
        juce::String lastApplied;
        juce::UndoManager* lastHistory = nullptr;
        int lastMode = -1;
    };

    class PresetListTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            factory().createDirectory();
            user().createDirectory();

            for (auto* name : { "checked", "semiChecked", "logo", "user" })
            {
                auto icon = std::make_unique<juce::DrawablePath>();
                icon->setName (name);
                juce::Path square;
                square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
                icon->setPath (square);
                icon->setFill (juce::Colours::black);
                SVGIcon::getInstance()->addIcon (name, std::move (icon));
            }
        }

        void TearDown() override
        {
            factory().deleteRecursively();
            user().deleteRecursively();
        }

        juce::File factory() const { return getCommonDataFolder().getChildFile (folderName); }
        juce::File user() const    { return getUserDataFolder().getChildFile (folderName); }

        /** A list of type "amp" in this test's folders, with amp as listener and source. */
        std::unique_ptr<PresetList<Preset>> makeList()
        {
            auto list = std::make_unique<PresetList<Preset>> ("amp", folderName);
            list->addListener (&amp);
            list->setPresetSource (&amp);
            return list;
        }

        /** Writes an amp preset with that gain (and name, when given) to file. */
        static juce::File writePreset (const juce::File& file, double gain, const juce::String& name = {})
        {
            Amp other;
            other.gain.setValue (gain, nullptr);
            auto preset = other.createPreset (nullptr, 1);

            if (name.isNotEmpty())
                preset->setName (name);

            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (preset->writeTo (file));
            return file;
        }

        static juce::File writeText (const juce::File& file, const juce::String& text)
        {
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (file.replaceWithText (text));
            return file;
        }

        const juce::String folderName { "presets-" + juce::Uuid().toString() };
        Amp amp;
        testing_support::ScriptedDialogs dialogs;
    };

    /** The menu in a short text form: sub-menus as "name{...}" ("name(off){...}" when
        disabled), items as "text#id", with "[icon]" when the item carries one. */
    inline juce::String describeMenu (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu != nullptr)
                parts.add (item.text + (item.isEnabled ? "" : "(off)") + "{" + describeMenu (*item.subMenu) + "}");
            else
                parts.add (item.text + "#" + juce::String (item.itemID)
                           + (item.image != nullptr ? "[" + item.image->getName() + "]" : juce::String()));
        }

        return parts.joinIntoString (" ");
    }
}
