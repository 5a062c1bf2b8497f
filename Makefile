# Front door: every target first makes sure the Debian packages are there.
.PHONY: all deps build run test bench fuzz clean install package
ARGS ?=
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
BEFORE ?=
PREFIX ?= /usr/local
DESTDIR ?=

all: build

deps:
	@tools/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

run: build
	./build/bin/merge-bastion $(ARGS)

test: build
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)

# The game, its data, desktop entry, icons and manual page under PREFIX (staged in DESTDIR).
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# The Debian package build/merge-bastion_VERSION_ARCH.deb (files under /usr, binary stripped).
package: build
	cmake --build --preset default --target package

bench: build
	./build/bin/merge-bastion-bench $(ARGS)
	tools/bench-table $(if $(BEFORE),--before $(BEFORE))

# libFuzzer on the script runner and the preference store (clang: `tools/install-deps fuzz`).
fuzz:
	@tools/install-deps fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) tools/fuzz

clean:
	rm -rf build build-test build-fuzz
