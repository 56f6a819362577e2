#pragma once

#include <JuceHeader.h>

/** The maker's folder "Morv" under the user's application data folder (settings that belong
    to one user: the database, the default state).

    Windows: JUCE's user application data folder. Linux: JUCE's user application data folder
    ($XDG_CONFIG_HOME or ~/.config). The root can be replaced by the environment variable
    MORV_USER_DATA_DIR. The folder is not created here.
*/
juce::File getUserDataFolder();

/** The maker's folder "Morv" under the common application data folder (files shipped with
    the program: help texts, default tags, translations, settings, the folder list).

    Windows: JUCE's common application data folder. Linux: $XDG_DATA_HOME (default
    ~/.local/share), because JUCE's common folder there is /opt, which users cannot write.
    The root can be replaced by the environment variable MORV_COMMON_DATA_DIR.
*/
juce::File getCommonDataFolder();

/** The maker's folder name. */
inline const char* const morvFolderName = "Morv";
