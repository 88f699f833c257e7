# Quillon: build, run and test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ASAN_BUILD ?= build-asan
PLAIN_BUILD ?= build-plain
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10

.PHONY: all build run test bench clean install demo test-asan test-plain fuzz

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Quillon keeps its files in the current directory: run it inside data/.
run: build
	mkdir -p data
	cd data && ../$(BUILD)/quillon $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build.
$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILLON_SANITIZE=ON

test-asan: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The whole test suite with the kernels' plain functions alone, in its own build.
$(PLAIN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(PLAIN_BUILD) -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILLON_PLAIN=ON

test-plain: $(PLAIN_BUILD)/CMakeCache.txt
	cmake --build $(PLAIN_BUILD) -j $(JOBS)
	cd $(PLAIN_BUILD) && ctest --output-on-failure -j $(JOBS)

# Every fuzz target (fuzz/*_fuzz.cpp, clang's libFuzzer with ASan and UBSan) built and run for
# FUZZ_SECONDS each over its seed corpus in tests/fuzz_seeds/<target>/.
$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUILLON_FUZZ=ON

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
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
