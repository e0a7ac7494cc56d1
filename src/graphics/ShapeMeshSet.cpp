/*
 * Makes the full set of meshes in the constructor, each owned by its member, and lets the raster
 * alone be exchanged later through replaceRaster, which the constructor uses too.
 */
#include "graphics/ShapeMeshSet.h"

#include "graphics/RasterGrid.h"
#include "graphics/ShapeBuilders.h"

ShapeMeshSet::ShapeMeshSet(Device& device, GeodesicCache& cache, float rasterWidth, int subdivisions)
{
    axes = buildAxes(device, AxesHeight);
    replaceRaster(device, rasterWidth);
    tetrahedron = buildTetrahedron(device);
    cube = buildCube(device);
    for (int level = 0; level < StarSphereLevels; ++level)
        spheres[size_t(level)] = buildSphere(device, cache, level);
    lumpySphere = buildLumpySphere(device, cache);
    volumeSphere = buildSphere(device, cache, subdivisions);
    sky = buildSkyOctahedron(device);
    ground = buildGroundQuad(device);
}

void ShapeMeshSet::replaceRaster(Device& device, float rasterWidth)
{
    // Releases the old grid first, so the two never exist side by side.
    raster.reset();
    raster = buildRaster(device, rasterCells(rasterWidth));
}
