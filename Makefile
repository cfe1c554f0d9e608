# VRATESET: the Linux program on the emulated PC, its tests and benchmarks.
#   make build   build/vrateset
#   make test    install what is missing, build, run every test (also under sanitizers)
#   make run     build and start vrateset on the default machine (ARGS="800 3" passes arguments)
#   make bench   the benchmarks of bench/
#   make dist    build/vrateset-dos.zip, VRATESET.COM packaged for DOS users

BUILD_DIR := build
SANITIZE_DIR := build-sanitize
PACKAGES := cmake ninja-build g++ binutils pkg-config libgtest-dev libsdl2-dev libx11-dev libpng-dev zlib1g-dev \
            libunicorn-dev console-setup-linux zip unzip \
            xvfb xdotool x11-apps bc
ARGS ?=

.PHONY: all deps build test run bench dist clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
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
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j2

run: build
	@tools/run.sh $(BUILD_DIR) $(ARGS)

bench: build
	bench/run.sh $(BUILD_DIR)

dist: build
	tools/make_dist.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
