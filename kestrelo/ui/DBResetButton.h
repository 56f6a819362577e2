#pragma once

#include <JuceHeader.h>

class Kestrelo;

/** The "create DB" row of the settings page: the user chooses a file name, which gets the
    extension ".db" and becomes the model's database (a new library when the file is new). */
class DBResetButton : public juce::ButtonPropertyComponent
{
public:
    explicit DBResetButton (Kestrelo* model);

    void buttonClicked() override;
    juce::String getButtonText() const override          { return "create DB"; }

private:
    juce::WeakReference<Kestrelo> model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DBResetButton)
};
