# make run   installs what is missing, builds, starts the editor
# make test  installs what is missing, builds, runs every test and a short fuzz run
# make sanitize  the same tests in a build with AddressSanitizer and UndefinedBehaviorSanitizer

BUILD       ?= build
FUZZ_BUILD  ?= build-fuzz
SANITIZE_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 30
JOBS        ?= $(shell nproc)
PACKAGES    := cmake g++ make libglib2.0-bin qt6-base-dev zlib1g-dev libsqlite3-dev libgtest-dev libgmock-dev \
               libbenchmark-dev clang libclang-rt-14-dev gzip
# The Wine game link's bridge is built with mingw-w64 and tested under Wine;
# these are installed only by `make wine` and `make wine-test`.
WINE_PACKAGES := g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 xvfb
# The benchmarks' yardsticks beside the build: Pillow, whose first quantize the
# first conversion in a fresh process is measured against; only `make bench`
# and `make bench-long` install it.
BENCH_PACKAGES := python3-pil
SUDO        := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps bench-deps wine-deps wine32-package configure build run test unit-tests fuzz sanitize bench bench-long wine wine-test clean

all: build

# Installs whichever of the packages are missing.
install-missing = @missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

deps:
	$(call install-missing,$(PACKAGES))

bench-deps: deps
	$(call install-missing,$(BENCH_PACKAGES))

# The games are 32-bit programs and need 32-bit Wine, which runs only where the
# kernel runs 32-bit (i386) programs: elsewhere installing it breaks Wine as a
# whole, as the wine command then starts the 32-bit loader. So 32-bit Wine is
# installed only where the check passes; elsewhere make wine says why not.
I386_CHECK := sh platform/wine_link/can-run-i386-programs
NO_I386 := This machine's kernel cannot run 32-bit (i386) programs, so neither 32-bit Wine nor the games \
           (32-bit Windows programs) can run here. The Wine link and its tests use the 64-bit bridge.
KEEP_NO_WINE32 := Do not install wine32 on this machine, whatever Wine's own messages advise (\"it looks \
           like wine32 is missing\"): its kernel cannot run it, and with it installed the wine command \
           starts the 32-bit loader, so that Wine as a whole stops working.

wine-deps: deps
	$(call install-missing,$(WINE_PACKAGES))
	@if ! $(I386_CHECK); then echo "$(NO_I386)"; echo "$(KEEP_NO_WINE32)"; \
	elif ! dpkg --print-foreign-architectures | grep -qx i386; then $(SUDO) dpkg --add-architecture i386; fi
	@if $(I386_CHECK); then $(MAKE) --no-print-directory wine32-package; fi

wine32-package:
	$(call install-missing,wine32:i386)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Starts the main editor; until it exists, the first program that does.
run: build
	@for p in zephyd frambly parcelon; do \
	  if [ -x $(BUILD)/bin/$$p ]; then exec $(BUILD)/bin/$$p; fi; \
	done; echo "No program has been built yet."

unit-tests: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE wine

# The configure step runs again so that CMake finds mingw-w64 once installed.
# The finding about 32-bit programs is said again after the build's output.
wine: wine-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	@if ! $(I386_CHECK); then echo; echo "$(NO_I386)"; echo "$(KEEP_NO_WINE32)"; fi

wine-test: wine
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L wine

fuzz: deps
	CC=clang CXX=clang++ cmake -S tests/fuzz -B $(FUZZ_BUILD) -DFUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

test: unit-tests fuzz

# Every test in a build with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer;
# the first report ends its test, so any finding fails the run.
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
                 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDROVANE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE wine

# The long cases, by benchmark name: AutoScript's scan with its 73 real
# one-second waits and the peak memory of packages of gigabytes. `make bench`
# leaves them out (a few minutes); `make bench-long` runs them alone.
BENCH_LONG := RealWaits|PeakMemory

bench: bench-deps build
	@for b in $(BUILD)/bin/bench_*; do if [ -x "$$b" ]; then "$$b" --benchmark_filter='-$(BENCH_LONG)' || exit 1; fi; done

bench-long: bench-deps build
	@for b in $(BUILD)/bin/bench_*; do \
	  if [ -x "$$b" ] && "$$b" --benchmark_list_tests --benchmark_filter='$(BENCH_LONG)' 2>/dev/null | grep -q .; then \
	    "$$b" --benchmark_filter='$(BENCH_LONG)' || exit 1; \
	  fi; \
	done

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD)
