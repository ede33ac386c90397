# Two commands do everything on a fresh Debian 12 machine:
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test
BUILD      ?= build
BUILD_ASAN ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
GAME_DIR   := $(BUILD)/game

# Debian packages the build, the game and the tests need.
PACKAGES := build-essential cmake pkg-config clang libclang-rt-14-dev \
            libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libcairo2-dev libfontconfig-dev libfreetype-dev libinih-dev libsodium-dev libenet-dev libminiupnpc-dev libnatpmp-dev libmosquitto-dev mosquitto mosquitto-clients fonts-dejavu-core \
            libgtest-dev libbenchmark-dev nlohmann-json3-dev xvfb xdotool imagemagick x11-utils ccache python3 \
            desktop-file-utils appstream dpkg-dev file gettext

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: play test build deps unit asan e2e package fuzz fuzz-short bench font music effects levels clean

play: build
	cd $(GAME_DIR) && ./kessarine

test: deps
	$(MAKE) unit
	$(MAKE) asan
	$(MAKE) e2e
	$(MAKE) fuzz-short

# Tests, benchmarks and fuzzing keep every packet on loopback (see docs/online.md).
test unit asan e2e bench fuzz fuzz-short: export KESSARINE_LOOPBACK_ONLY = 1

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan: deps
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DKESSARINE_SANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

e2e: build
	tests/e2e/run.sh $(GAME_DIR)

# The Debian package, $(BUILD)/brovak-kessarine_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# Benchmarks, start-up, memory, idle CPU and callgrind counts; the table of
# figures against the targets is printed last (see docs/performance.md).
bench:
	$(MAKE) deps PACKAGES="$(PACKAGES) valgrind time"
	cmake -S . -B $(BUILD) -DKESSARINE_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/bench/kessarine_bench --benchmark_repetitions=5 --benchmark_display_aggregates_only=true \
	  --benchmark_out=$(BUILD)/bench.json --benchmark_out_format=json
	bench/startup.sh $(BUILD)
	bench/memory.sh $(BUILD)
	bench/idle.sh $(BUILD)
	bench/callgrind.sh $(BUILD)
	/usr/bin/python3 bench/report.py $(BUILD)

fuzz: build
	KESSARINE_GAME_DIR=$(GAME_DIR) fuzz/run.sh

# A short run of every fuzz target, part of make test.
fuzz-short: build
	KESSARINE_GAME_DIR=$(GAME_DIR) fuzz/run.sh 20

# Remade by hand only: they need tools the game itself does not.
font:
	/usr/bin/python3 tools/fontgen/build_font.py

music:
	tools/musicgen/render.sh

effects:
	/usr/bin/python3 tools/sfxgen/sfxgen.py assets/sound

# The shipped levels: the strict rules, then Hard against Hard on each (FAIR_GAMES games a level) must
# give player 1 between 42 and 58 % of the games. Slow: minutes a level (levels/README.md).
FAIR_GAMES ?= 400
levels: build
	$(BUILD)/tools/leveltool/kessarine-level check --strict $(GAME_DIR)/Level/*.gjl
	$(BUILD)/tools/leveltool/kessarine-level fairness --games $(FAIR_GAMES) --jobs $(JOBS) \
	  $(foreach n,0 1 2 3 4 5 6 7 8 9 10,$(GAME_DIR)/Level/Level$(n).gjl)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) build-fuzz build-fuzz-fast
