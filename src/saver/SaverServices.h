#pragma once

// What the screen-saver launcher needs of the desktop, handed to it by its program's entry.

class DialogHost;
class Platform;
class PreviewHost;
class ProcessControl;

struct SaverServices {
    Platform& platform; // message boxes, the settings store, files and folders
    DialogHost& dialogs;
    PreviewHost& preview;
    ProcessControl& processes;
};
