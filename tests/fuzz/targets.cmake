# Fuzz targets are registered here with zelmar_add_fuzz().
