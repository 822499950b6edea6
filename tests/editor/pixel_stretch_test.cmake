poly_test(pixel_stretch_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/PixelStretchTest.cpp LIBS editor_core)
