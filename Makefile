# Quillon: build, run and test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench clean install demo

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
	rm -rf $(BUILD)
