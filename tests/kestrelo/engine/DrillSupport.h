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

namespace drill
{
    /** Seeded random bytes. */
    inline juce::MemoryBlock randomBytes (juce::Random& random, size_t size)
    {
        juce::MemoryBlock block (size);
        auto* bytes = static_cast<juce::uint8*> (block.getData());

        for (size_t i = 0; i < size; ++i)
            bytes[i] = (juce::uint8) random.nextInt (256);

        return block;
    }

    /** The first size bytes of a file's contents. */
    inline juce::MemoryBlock prefix (const juce::MemoryBlock& whole, size_t size)
    {
        return juce::MemoryBlock (whole.getData(), juce::jmin (size, whole.getSize()));
    }

    /** Every file below a folder with its bytes, to show that nothing was written or added. */
    inline std::map<juce::String, juce::MemoryBlock> snapshot (const juce::File& folder)
    {
        std::map<juce::String, juce::MemoryBlock> result;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        {
            juce::MemoryBlock bytes;

            if (entry.getFile().existsAsFile())
                entry.getFile().loadFileAsData (bytes);

            result[entry.getFile().getRelativePathFrom (folder)] = bytes;
        }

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
