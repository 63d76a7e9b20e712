# Our production FFT against FFTW's complex out-of-place transform, in one run.
# FFTW is linked here only, never into the product.
pkg_check_modules(FFTW REQUIRED IMPORTED_TARGET fftw3)
add_executable(fft_bench ${CMAKE_CURRENT_SOURCE_DIR}/fft_bench.cpp)
target_link_libraries(fft_bench PRIVATE gvx_dsp benchmark::benchmark PkgConfig::FFTW)
