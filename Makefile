BUILD ?= build
SANITIZE ?= OFF
WERROR ?= OFF
TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# The tests that run threads: link, protocol, search, model, connect flow.
THREADED_TESTS = tst_protocol tst_devicesearch tst_linkemulator test_proxy_link tst_model_threads tst_connect_flow

.PHONY: deps build run test tsan

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DVOXDESK_SANITIZE=$(SANITIZE) -DVOXDESK_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j 2

# The threaded tests under ThreadSanitizer; only their targets are built, in
# a directory of their own so that the normal build stays as it is.
TSAN_BUILD ?= build-tsan
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOXDESK_TSAN=ON -DVOXDESK_WERROR=$(WERROR)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(THREADED_TESTS)
	cd $(TSAN_BUILD) && ctest --output-on-failure -j 2 -R '^($(shell echo $(THREADED_TESTS) | tr ' ' '|'))$$'

run: build
	./scripts/run-with-unit $(BUILD)
