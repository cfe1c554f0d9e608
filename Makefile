# VRATESET: the Linux program on the emulated PC, its tests and benchmarks.
#   make build   build/vrateset, build/vratetst, build/VRATESET.COM, build/VRATETST.COM
#   make test    install what is missing, build, run every test (also under sanitizers)
#   make check   build and run the normal tree's tests only: the edit-build-test loop
#   make run     build and start vrateset on the default machine (ARGS="800 3" passes arguments)
#   make bench   the benchmarks of bench/
#   make dist    build/vrateset-dos.zip, VRATESET.COM and VRATETST.COM packaged for DOS users
#   make install the Linux programs, their modules, the .COM files, man pages and documents
#                into PREFIX (default /usr/local), under DESTDIR when it is set
#   make deb     build/vrateset_VERSION_ARCH.deb, the same as a Debian package for /usr
#   make pictures  docs/selection-screen.png and docs/vratetst-pattern.png, from the programs
#   make fuzz    each fuzz target for FUZZ_SECONDS (default 60) with clang's libFuzzer
#   make stress  the kill and load tests eight times over, against both programs

BUILD_DIR := build
SANITIZE_DIR := build-sanitize
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := clang libclang-rt-14-dev
PACKAGES := cmake ninja-build g++ binutils pkg-config libgtest-dev libsdl2-dev libx11-dev libpng-dev zlib1g-dev \
            libunicorn-dev console-setup-linux zip unzip \
            xvfb xdotool x11-apps bc dpkg-dev lintian man-db
ARGS ?=
PREFIX ?= /usr/local

.PHONY: all deps deps-fuzz build test check run bench dist install deb pictures fuzz stress clean

all: build

deps deps-fuzz:
	@missing=""; for p in $(if $(filter deps-fuzz,$@),$(PACKAGES) $(FUZZ_PACKAGES),$(PACKAGES)); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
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
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j2 -E '$(SANITIZE_SKIPS)'

# What the sanitizer tree leaves to build/, where each of these runs: the kill and load runs,
# and the cases of the .COM files on the emulated CPU (the end-to-end "com:" ones, and the unit
# tests' VRATESET.COM and VRATETST.COM rows), whose code under test is the 16-bit program, which
# no sanitizer sees; the same cases run natively in both trees.
SANITIZE_SKIPS := Stress|^com:|/com( |$$)|/vratetst_com( |$$)

check: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)
	cd $(BUILD_DIR) && ctest --output-on-failure -j2

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

deb: build
	cd $(BUILD_DIR) && cpack -G DEB

pictures: build
	tools/make_pictures.sh $(BUILD_DIR) docs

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
