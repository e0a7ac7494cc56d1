#pragma once

// What an object's information text may ask of the view that shows it: the map it belongs to
// and the settings in force there (the viewer's copy while a map is shown; a map's own
// `mapSettings` where no view exists, as in the checker).

class MapDocument;
class Settings;

struct InfoContext {
    const MapDocument* map = nullptr;
    const Settings* settings = nullptr;
};
