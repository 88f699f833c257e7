# Quillon: build, run and test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ASAN_BUILD ?= build-asan
PLAIN_BUILD ?= build-plain
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10

.PHONY: all setup configure build run test bench clean install demo test-asan test-plain fuzz

all: build

# The Debian packages the build and the tests need, installed when missing (tools/setup.sh).
setup:
	tools/setup.sh $(BUILD)

# The configure step runs whenever the build folder has no generated Makefile, so a configure
# that failed (a package missing) runs again at the next make instead of leaving the folder
# unusable.
configure: setup
	test -f $(BUILD)/Makefile || cmake -S . -B $(BUILD) -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Quillon keeps its files in the current directory: run it inside data/.
run: build
	mkdir -p data
	cd data && ../$(BUILD)/quillon $(ARGS)

# Fails when no test was built or found, as well as when one fails.
test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build.
test-asan:
	tools/setup.sh $(ASAN_BUILD)
	test -f $(ASAN_BUILD)/Makefile || cmake -S . -B $(ASAN_BUILD) -G "Unix Makefiles" \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure --no-tests=error -j $(JOBS)

# The whole test suite with the kernels' plain functions alone, in its own build.
test-plain:
	tools/setup.sh $(PLAIN_BUILD)
	test -f $(PLAIN_BUILD)/Makefile || cmake -S . -B $(PLAIN_BUILD) -G "Unix Makefiles" \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_PLAIN=ON
	cmake --build $(PLAIN_BUILD) -j $(JOBS)
	cd $(PLAIN_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# Every fuzz target (fuzz/*_fuzz.cpp, clang's libFuzzer with ASan and UBSan) built and run for
# FUZZ_SECONDS each over its seed corpus in tests/fuzz_seeds/<target>/.
fuzz:
	tools/setup.sh $(FUZZ_BUILD) clang
	test -f $(FUZZ_BUILD)/Makefile || cmake -S . -B $(FUZZ_BUILD) -G "Unix Makefiles" \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQUILLON_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	$(BUILD)/quillon_bench

# A made-up business in demo/ to try the program on (made once, then started).
demo: build
	test -e demo/record.dta || $(BUILD)/quillon demo demo
	cd demo && ../$(BUILD)/quillon $(ARGS)

PREFIX ?= /usr/local
DESTDIR ?=
install: build
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/man/man1
	install -m 755 $(BUILD)/quillon $(DESTDIR)$(PREFIX)/bin/quillon
	install -m 644 quillon.1 $(DESTDIR)$(PREFIX)/share/man/man1/quillon.1

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PLAIN_BUILD) $(FUZZ_BUILD)
