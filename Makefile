BUILD ?= build
SANITIZE ?= OFF
TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps build run test

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DVOXDESK_SANITIZE=$(SANITIZE)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j 2

run: build
	./scripts/run-with-unit $(BUILD)
