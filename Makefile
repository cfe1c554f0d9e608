# VRATESET: the Linux program on the emulated PC, its tests and benchmarks.
#   make build   build/vrateset, build/vratetst, build/VRATESET.COM, build/VRATETST.COM
#   make test    install what is missing, build, run every test (also under sanitizers)
#   make run     build and start vrateset on the default machine (ARGS="800 3" passes arguments)
#   make bench   the benchmarks of bench/
#   make dist    build/vrateset-dos.zip, VRATESET.COM and VRATETST.COM packaged for DOS users
#   make fuzz    each fuzz target for FUZZ_SECONDS (default 60) with clang's libFuzzer
#   make stress  the kill and load tests eight times over, against both programs

BUILD_DIR := build
SANITIZE_DIR := build-sanitize
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := clang libclang-rt-14-dev
PACKAGES := cmake ninja-build g++ binutils pkg-config libgtest-dev libsdl2-dev libx11-dev libpng-dev zlib1g-dev \
            libunicorn-dev console-setup-linux zip unzip \
            xvfb xdotool x11-apps bc
ARGS ?=

.PHONY: all deps deps-fuzz build test run bench dist fuzz stress clean

all: build

deps deps-fuzz:
	@missing=""; for p in $(if $(filter deps-fuzz,$@),$(PACKAGES) $(FUZZ_PACKAGES),$(PACKAGES)); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(SANITIZE_DIR)/build.ninja:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRATESET_SANITIZE=ON

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

test: deps $(BUILD_DIR)/build.ninja $(SANITIZE_DIR)/build.ninja
	cmake --build $(BUILD_DIR)
	cd $(BUILD_DIR) && ctest --output-on-failure -j2
	cmake --build $(SANITIZE_DIR)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j2 -E Stress   # the kill and load runs: once is enough

run: build
	@tools/run.sh $(BUILD_DIR) $(ARGS)

bench: build
	bench/run.sh $(BUILD_DIR)

dist: build
	tools/make_dist.sh $(BUILD_DIR)

stress: build
	cd $(BUILD_DIR) && STRESS_SCALE=8 ctest --output-on-failure --verbose -R Stress > stress.log; status=$$?; \
	  grep -E "kills in|Test #|tests passed|Failure" stress.log; exit $$status

$(FUZZ_DIR)/build.ninja:
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRATESET_FUZZ=ON

fuzz: deps-fuzz $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR)
	fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
