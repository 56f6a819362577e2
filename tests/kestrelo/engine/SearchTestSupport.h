#pragma once

// A small library for the search, tag and item tests: five tags, seven files (one of them
// deleted, two without tags, one never rated, one with a quote in its name).

#include <JuceHeader.h>
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "DatabaseTestSupport.h"
#include "Kestrelo.h"
#include "LibrarySchema.h"

namespace search_test
{
    /** The fixture's library file, made in folder. */
    inline juce::File makeLibrary (const juce::File& folder)
    {
        const auto file = folder.getChildFile ("library.db");
        LibrarySchema::TagSeed seed;
        seed.columns = 0;
        seed.rows = 0;
        EXPECT_TRUE (LibrarySchema::check (file, seed).usable);

        EXPECT_TRUE (database_test::exec (file,
            "INSERT INTO tags (id,name,col,sort,deleted) VALUES"
            " (1,'drums',0,0,0),(2,'bass',0,1,0),(3,'keys',0,2,0),(4,'fx',1,0,0),(5,'vox',1,1,0),(6,'old',0,3,1);"
            "INSERT INTO data (id,name,path,type,quality,deleted) VALUES"
            " (1,'kick.wav','/lib/kick.wav','WAV file',0.8,0),"
            " (2,'snare.wav','/lib/snare.wav','WAV file',0.4,0),"
            " (3,'bass.flac','/lib/bass.flac','FLAC file',0.9,0),"
            " (4,'pad.ogg','/lib/pad.ogg','Ogg-Vorbis file',-1,0),"
            " (5,'it''s.aif','/lib/it''s.aif','AIFF file',NULL,0),"
            " (6,'gone.wav','/lib/gone.wav','WAV file',0.5,1),"
            " (7,'random noise.wav','/lib/random noise.wav','WAV file',0,0);"
            "INSERT INTO tags_files (file,tag) VALUES (1,1),(2,1),(2,4),(3,2),(4,3),(4,4),(4,5),(6,1);"));
        return file;
    }

    /** Delivers messages until the model's searches have settled: no worker runs, and a
        message posted after the last worker ended has been delivered without any message
        before it starting another. Changes of the search conditions restart the search
        through messages, so a worker that has ended may not be the last one; and every
        message a worker posts comes before it ends. True when it settled within timeoutMs. */
    inline bool settle (Kestrelo& model, int timeoutMs = 20000)
    {
        auto& results = model.getResults();
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        auto remaining = [end] { return juce::jmax (0, (int) (end - juce::Time::getMillisecondCounter())); };

        for (;;)
        {
            if (! testing_support::pumpUntil ([&] { return ! results.isThreadRunning(); }, remaining()))
                return false;

            const int started = results.getNumStartedSearches();
            auto delivered = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([delivered] { *delivered = true; });

            if (! testing_support::pumpUntil ([&] { return delivered->load(); }, remaining()))
                return false;

            if (results.getNumStartedSearches() == started && ! results.isThreadRunning())
                return true;
        }
    }

    /** A model on the fixture's library, with the file types registered and the first search
        run to its end. */
    struct Library
    {
        Library()
        {
            file = makeLibrary (folder.get());
            model = std::make_unique<Kestrelo> (file);
            model->registerFileTypes();
            EXPECT_EQ (model->getDatabase()->getFilePath(), file.getFullPathName());
            waitForSearch();
        }

        ~Library()
        {
            model.reset();
            testing_support::pumpMessages (20);
        }

        /** Waits until the searches have settled (see settle) and delivers the messages they
            caused. */
        void waitForSearch()
        {
            EXPECT_TRUE (settle (*model));
            testing_support::pumpMessages (20);
        }

        /** Restarts the search at once and waits for it. */
        void search()
        {
            model->getResults().startSearch();
            waitForSearch();
        }

        /** The ids of the found files in row order. */
        juce::Array<int> ids()
        {
            juce::Array<int> result;
            auto& results = model->getResults();

            for (int row = 0; row < results.getNumRows(); ++row)
                result.add (results.getItem (row)->getId());

            return result;
        }

        /** The tag ids of the found file, sorted. */
        juce::Array<int> tagsOf (int id)
        {
            auto& results = model->getResults();

            for (int row = 0; row < results.getNumRows(); ++row)
                if (auto* item = results.getItem (row); item->getId() == id)
                {
                    auto tags = item->getTags();
                    tags.sort();
                    return tags;
                }

            return { -1 };
        }

        ItemTypeFilter* filter (const juce::String& typeText) { return model->findTypeFilter (typeText); }

        void selectTags (std::initializer_list<int> tagIds)
        {
            auto& selection = model->getTagGrit().getTagSelection();
            selection.deselectAll();

            for (auto id : tagIds)
                selection.addToSelection (id);
        }

        testing_support::TempFolder folder;
        juce::File file;
        std::unique_ptr<Kestrelo> model;
    };
}

namespace juce
{
    inline void PrintTo (const Array<int>& values, std::ostream* os)
    {
        *os << "{";
        for (int i = 0; i < values.size(); ++i)
            *os << (i > 0 ? ", " : " ") << values[i];
        *os << " }";
    }
}
