#pragma once

// The `--scenery LEVEL` part of `astrava-check map`: the scenery of a loaded map generated at a
// level, object by object, so that generation can be checked against hand-computed points.

#include <string>

class MapDocument;

// Seeds the random numbers with seedRandom (0), generates the star field at `level` and appends
// "=== scenery LEVEL" and, per scenery object, its stars and cloud points with the first five
// positions of each (scene units, %.6g). `level` lies in 0 ... 256.
void appendSceneryReport(std::string& out, const MapDocument& map, int level);
