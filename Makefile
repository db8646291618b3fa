# Entry points: `make demo` and `make test` install what is missing, build and
# run; `make build` only builds; `make install` builds the program alone in
# Release and installs it. Each target installs only the Debian packages it
# needs (scripts/install-deps). Build trees: build/ (plain), build-asan/
# (AddressSanitizer + UndefinedBehaviorSanitizer), build-release/ (the
# installed program and the Debian package), build-bench/, build-fuzz/.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
RELEASE_DIR ?= build-release
GENERATOR ?= Ninja

FUZZ_SECONDS ?= 60

.PHONY: deps build build-asan test test-plain test-asan demo bench bench-targets fuzz fuzz-run install uninstall \
	release deb clean format format-check

deps:
	@scripts/install-deps build

# The plain tree builds the tests when GoogleTest is there; `make test`
# asks for them explicitly.
build/CMakeCache.txt:
	cmake -S . -B build -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps build/CMakeCache.txt
	cmake --build build -j $(JOBS)

build-asan/CMakeCache.txt:
	cmake -S . -B build-asan -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DDRAVONT_SANITIZE=ON $(CMAKE_FLAGS)

test-deps:
	@scripts/install-deps test

test-plain: test-deps build/CMakeCache.txt
	cmake -S . -B build -DDRAVONT_TESTS=ON
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)

# The Release tree's install and package tests and the format check would
# only repeat themselves under the sanitizers.
test-asan: test-deps build-asan/CMakeCache.txt
	cmake -S . -B build-asan -DDRAVONT_TESTS=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -LE 'release|format'

test: test-plain test-asan

# The program alone, stripped of nothing, in Release: what install, demo and
# deb use. Re-running cmake with another PREFIX recompiles nothing.
release: deps
	cmake -S . -B $(RELEASE_DIR) $(if $(wildcard $(RELEASE_DIR)/CMakeCache.txt),,-G "$(GENERATOR)") \
	  -DCMAKE_BUILD_TYPE=Release -DDRAVONT_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target dravont

demo: release
	@DRAVONT=$(RELEASE_DIR)/dravont scripts/demo

install: release
	DESTDIR="$(DESTDIR)" scripts/install-tree install $(RELEASE_DIR) "$(DESTDIR)$(PREFIX)"

uninstall:
	scripts/install-tree uninstall $(RELEASE_DIR)

deb:
	@scripts/install-deps deb
	$(MAKE) release PREFIX=/usr
	cd $(RELEASE_DIR) && cpack -G DEB
	@ls $(RELEASE_DIR)/dravont_*.deb

bench:
	@scripts/install-deps bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDRAVONT_TESTS=OFF -DDRAVONT_BENCH=ON
	cmake --build build-bench -j $(JOBS)

# Every performance target with its measured value and PASS or FAIL; PEER=dialog
# adds dialog --form's figures. Run it on a quiet machine.
bench-targets:
	@scripts/install-deps bench
	bench/run-targets

fuzz:
	@scripts/install-deps fuzz
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" -DDRAVONT_TESTS=OFF -DDRAVONT_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS each (default 60): make fuzz-run FUZZ_SECONDS=600
fuzz-run: fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz-run

SOURCES = find src tests bench fuzz -name '*.cpp' -o -name '*.h'

format:
	@scripts/install-deps format
	$(SOURCES) | xargs clang-format -i

format-check:
	@scripts/install-deps format
	$(SOURCES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf build build-asan build-bench build-fuzz $(RELEASE_DIR)
