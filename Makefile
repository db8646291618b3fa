# Entry points: `make demo` and `make test` install what is missing, build and
# run; `make build` only builds. Build trees live in build/ (plain) and
# build-asan/ (AddressSanitizer + UndefinedBehaviorSanitizer).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: deps build build-asan test test-plain test-asan demo bench fuzz fuzz-run install clean format

deps:
	@scripts/install-deps

build/CMakeCache.txt:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps build/CMakeCache.txt
	cmake --build build -j $(JOBS)

build-asan/CMakeCache.txt:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDRAVONT_SANITIZE=ON $(CMAKE_FLAGS)

build-asan: deps build-asan/CMakeCache.txt
	cmake --build build-asan -j $(JOBS)

test-plain: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

test: test-plain test-asan

demo: build
	@scripts/demo

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDRAVONT_TESTS=OFF -DDRAVONT_BENCH=ON
	cmake --build build-bench -j $(JOBS)

fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" -DDRAVONT_TESTS=OFF -DDRAVONT_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS each (default 60): make fuzz-run FUZZ_SECONDS=600
fuzz-run: fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz-run

install: build
	cmake --install build

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-bench build-fuzz
