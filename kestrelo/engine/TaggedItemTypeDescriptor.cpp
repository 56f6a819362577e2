/*
 * Builds the list of file kinds and supplies the default icon name. A further kind appears in the
 * list only once it is pushed in createFileTypes, and its position there sets its place.
 */
#include "TaggedItemTypeDescriptor.h"

TaggedItemTypeDescriptor::~TaggedItemTypeDescriptor() = default;

juce::String TaggedItemTypeDescriptor::getIconName()
{
    return "star";
}

std::vector<std::unique_ptr<TaggedItemTypeDescriptor>> TaggedItemTypeDescriptor::createFileTypes()
{
    std::vector<std::unique_ptr<TaggedItemTypeDescriptor>> types;
    types.push_back (std::make_unique<TaggedFLACFile>());
    types.push_back (std::make_unique<TaggedWAVFile>());
    types.push_back (std::make_unique<TaggedAIFFFile>());
    types.push_back (std::make_unique<TaggedOGGAudioFormat>());
    types.push_back (std::make_unique<TaggedWindowsMediaFile>());
    return types;
}
