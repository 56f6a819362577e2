#pragma once

// Helpers of the fault drills: seeded damage of files, read-only files (also for root, who
// ignores permission bits) and a snapshot of a folder's files and bytes.

#include <JuceHeader.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <string>

namespace drill
{
    // Bytes are held in std::string: an empty juce::MemoryBlock hands memcpy a null pointer
    // when it is copied or compared, which the undefined-behaviour sanitizer stops at.

    /** Seeded random bytes. */
    inline std::string randomBytes (juce::Random& random, size_t size)
    {
        std::string bytes (size, '\0');

        for (auto& b : bytes)
            b = (char) random.nextInt (256);

        return bytes;
    }

    /** The first size bytes. */
    inline std::string prefix (const std::string& whole, size_t size)
    {
        return whole.substr (0, juce::jmin (size, whole.size()));
    }

    /** The bytes of a file (none for a folder or a missing file). */
    inline std::string readBytes (const juce::File& file)
    {
        juce::MemoryBlock block;

        if (! file.existsAsFile() || ! file.loadFileAsData (block) || block.getSize() == 0)
            return {};

        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    /** Writes the bytes as the file's whole contents (an empty file for none). */
    inline bool writeBytes (const juce::File& file, const std::string& bytes)
    {
        if (bytes.empty())
            return file.deleteFile() && file.create().wasOk();

        return file.replaceWithData (bytes.data(), bytes.size());
    }

    /** Every file below a folder with its bytes, to show that nothing was written or added. */
    inline std::map<juce::String, std::string> snapshot (const juce::File& folder)
    {
        std::map<juce::String, std::string> result;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            result[entry.getFile().getRelativePathFrom (folder)] = readBytes (entry.getFile());

        return result;
    }

    /** Makes a file unwritable for this process: its permission bits for an ordinary user,
        the immutable flag for root. Undone by the destructor. */
    class ReadOnlyFile
    {
    public:
        explicit ReadOnlyFile (const juce::File& f) : file (f)
        {
            const auto path = file.getFullPathName().toRawUTF8();

            if (geteuid() != 0)
            {
                done = chmod (path, 0444) == 0;
                return;
            }

            setImmutable (true);
        }

        ~ReadOnlyFile()
        {
            if (geteuid() != 0)
                chmod (file.getFullPathName().toRawUTF8(), 0644);
            else if (done)
                setImmutable (false);
        }

        /** True when the file is read-only now. */
        bool isReadOnly() const noexcept                 { return done; }

    private:
        void setImmutable (bool on)
        {
            const int fd = open (file.getFullPathName().toRawUTF8(), O_RDONLY);

            if (fd < 0)
                return;

            int flags = 0;

            if (ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
            {
                flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
                done = ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0 && on;
            }

            close (fd);
        }

        juce::File file;
        bool done = false;
    };
}
