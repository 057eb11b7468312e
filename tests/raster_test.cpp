// raster tests
