BUILD ?= build
SANITIZE ?= OFF
WERROR ?= OFF
TYPE ?= RelWithDebInfo
LINE_TABLES ?= OFF
JOBS ?= $(shell nproc)
# Most tests spend their time waiting on the emulated unit's replies, so
# they run more at a time than the machine has cores: at six, two cores are
# a third busy in the normal run.
TEST_JOBS ?= 6
# The tests that run threads: link, protocol, search, model, connect flow.
THREADED_TESTS = tst_serialport tst_protocol tst_devicesearch tst_linkemulator tst_proxy_link tst_model_threads tst_listeners tst_connect_flow tst_comm_status_slot

.PHONY: deps configure build run test tsan-build tsan

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DVOXDESK_SANITIZE=$(SANITIZE) -DVOXDESK_WERROR=$(WERROR) \
		-DVOXDESK_LINE_TABLES=$(LINE_TABLES)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# The threaded tests under ThreadSanitizer; only their targets are built, in
# a directory of their own so that the normal build stays as it is.
TSAN_BUILD ?= build-tsan
# ThreadSanitizer finds races as well at -O1, which compiles a third faster.
TSAN_OPT = -O1 -g -DNDEBUG
tsan-build: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(TSAN_OPT)" \
		-DVOXDESK_TSAN=ON -DVOXDESK_WERROR=$(WERROR) \
		-DVOXDESK_LINE_TABLES=$(LINE_TABLES)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(THREADED_TESTS)

tsan: tsan-build
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(TEST_JOBS) -R '^($(shell echo $(THREADED_TESTS) | tr ' ' '|'))$$'

# Only what it runs: the editor, the unit emulator and the manual beside
# them; the tests and benchmarks wait for `make test`.
RUN_TARGETS = voxdesk voxdesk-unit voxdesk-manual
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	./scripts/run-with-unit $(BUILD)
