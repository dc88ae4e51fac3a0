find_package(TIFF REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(${name} PRIVATE darvo_formats TIFF::TIFF JPEG::JPEG)
