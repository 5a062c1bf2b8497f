# Front door: every target first makes sure the Debian packages are there.
.PHONY: all deps build run test bench clean
ARGS ?=
JOBS ?= $(shell nproc)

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

bench: build
	./build/bin/merge-bastion-bench $(ARGS)

clean:
	rm -rf build build-test
