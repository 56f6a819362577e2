#pragma once

// Direct access to database files for the tests, past the classes under test.

#include <JuceHeader.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "SQLiteConnection.h"
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace juce
{
    /** Lets failing expectations show the texts of a StringArray. */
    inline void PrintTo (const StringArray& strings, std::ostream* os)
    {
        *os << "{ \"" << strings.joinIntoString ("\", \"") << "\" }";
    }
}

namespace database_test
{
    /** Waits until another process has made the file (test processes signal their steps that
        way); false after the timeout. */
    inline bool waitForFile (const juce::File& file, int timeoutMs = 60000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! file.exists())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::Thread::sleep (1);
        }

        return true;
    }

    /** Runs SQL on a connection of its own; true on success. */
    inline bool exec (const juce::File& file, const juce::String& sql)
    {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK
                   && sqlite3_exec (db, sql.toRawUTF8(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close (db);
        return ok;
    }

    /** The rows of one SELECT, each row's columns joined with "|" (NULL as "NULL"). */
    inline juce::StringArray rows (const juce::File& file, const juce::String& sql)
    {
        juce::StringArray result;
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;

        if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
             && sqlite3_prepare_v2 (db, sql.toRawUTF8(), -1, &st, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step (st) == SQLITE_ROW)
            {
                juce::StringArray columns;

                for (int c = 0; c < sqlite3_column_count (st); ++c)
                    columns.add (sqlite3_column_type (st, c) == SQLITE_NULL
                                     ? juce::String ("NULL")
                                     : juce::String::fromUTF8 ((const char*) sqlite3_column_text (st, c)));

                result.add (columns.joinIntoString ("|"));
            }
        }
        else
        {
            result.add ("ERROR: " + juce::String (db != nullptr ? sqlite3_errmsg (db) : "no connection"));
        }

        sqlite3_finalize (st);
        sqlite3_close (db);
        return result;
    }

    /** The single value of a SELECT, or "ERROR..." / empty when there is none. */
    inline juce::String value (const juce::File& file, const juce::String& sql)
    {
        return rows (file, sql)[0];
    }

    /** The bytes of a file (none for a folder or a missing file), to show that something
        left it untouched. */
    inline std::string bytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.isEmpty() ? std::string() : std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    /** A short, valid WAV file. */
    inline void writeWavFile (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        auto stream = file.createOutputStream();
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.release(), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> buffer (1, 441);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, std::sin ((float) i * 0.1f) * 0.5f);
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    /** Makes connections opened while it lives give up on a lock after a short time, so
        that a test can see what a writer does when the lock does not come. */
    struct ShortBusyTimeout
    {
        explicit ShortBusyTimeout (int ms = 30)          { SQLiteConnection::setBusyTimeout (ms); }
        ~ShortBusyTimeout()                              { SQLiteConnection::setBusyTimeout (previous); }

        int previous = SQLiteConnection::getBusyTimeout();
    };

    /** A lock that another connection (of this thread) holds on a file until release: either
        a write transaction (no other connection can begin writing) or a read transaction in
        the middle of a scan (other connections can write but not commit). */
    class HeldLock
    {
    public:
        enum Kind { writing, reading };

        HeldLock (const juce::File& file, Kind kind, const juce::String& table)
        {
            if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                return;

            if (kind == writing)
            {
                held = sqlite3_exec (db, "BEGIN EXCLUSIVE TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK;
                return;
            }

            const auto select = "SELECT * FROM " + table;
            held = sqlite3_exec (db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK
                    && sqlite3_prepare_v2 (db, select.toRawUTF8(), -1, &scan, nullptr) == SQLITE_OK
                    && sqlite3_step (scan) == SQLITE_ROW;
        }

        ~HeldLock()                                      { release(); }

        bool isHeld() const noexcept                     { return held; }

        void release()
        {
            sqlite3_finalize (scan);
            scan = nullptr;

            if (db != nullptr)
            {
                sqlite3_exec (db, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite3_close (db);
                db = nullptr;
            }
        }

    private:
        sqlite3* db = nullptr;
        sqlite3_stmt* scan = nullptr;
        bool held = false;
    };

    /** Holds a read transaction on a connection of its own, on a thread of its own, until
        release is called (or the object dies). While it holds it, writers of other
        connections cannot commit. */
    class ReadLockHolder : private juce::Thread
    {
    public:
        explicit ReadLockHolder (const juce::File& dbFile, const juce::String& table)
            : juce::Thread ("readlockholder"), file (dbFile), selectText ("SELECT * FROM " + table)
        {
            startThread();
            holding.wait (10000);
        }

        ~ReadLockHolder() override
        {
            releaseNow.signal();
            stopThread (20000);
        }

        /** True once the read transaction was open and had read a row. */
        bool isHolding() const noexcept                  { return held; }

        /** Ends the read transaction after delayMs, on the holder's thread; check tells
            whether the condition held right before the release. */
        void releaseAfter (int delayMs, std::function<bool()> check)
        {
            delay = delayMs;
            condition = std::move (check);
            releaseNow.signal();
        }

        /** What the condition answered right before the release. */
        bool conditionHeldAtRelease() { released.wait (60000); return conditionResult; }

    private:
        void run() override
        {
            sqlite3* db = nullptr;
            sqlite3_stmt* st = nullptr;

            if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                 && sqlite3_exec (db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK
                 && sqlite3_prepare_v2 (db, selectText.toRawUTF8(), -1, &st, nullptr) == SQLITE_OK
                 && sqlite3_step (st) == SQLITE_ROW)
                held = true;

            holding.signal();
            releaseNow.wait (60000);

            if (delay > 0)
                juce::Thread::sleep (delay);

            conditionResult = condition != nullptr && condition();
            sqlite3_finalize (st);
            sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close (db);
            released.signal();
        }

        juce::File file;
        juce::String selectText;
        juce::WaitableEvent holding, releaseNow, released;
        std::atomic<bool> held { false };
        int delay = 0;
        std::function<bool()> condition;
        bool conditionResult = false;
    };
}
