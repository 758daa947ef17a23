# Kavoster: `make run` builds and starts the program, `make test` builds and
# runs every test. Both install what is missing first.

PRESETS := mingw host
EXE     := build/mingw/app/Kavoster.exe

.PHONY: all deps deps-run deps-dist build build-program run dist test bench scan-report format clean

all: build

# What each command needs, and no more: make run and make dist build the
# program alone, without the tests and their tools.
deps:
	@sh scripts/install-deps.sh test
deps-run:
	@sh scripts/install-deps.sh run
deps-dist:
	@sh scripts/install-deps.sh dist

# configure PRESET TESTS: a build tree configured once, and again only when
# it lacks the tests that TESTS=ON asks for.
configure = [ -f build/$(1)/CMakeCache.txt ] && \
    { [ $(2) = OFF ] || grep -qx 'KAV_TESTS:BOOL=ON' build/$(1)/CMakeCache.txt; } || \
    cmake --preset $(1) -DKAV_TESTS=$(2) >/dev/null

build: deps
	@for p in $(PRESETS); do \
	    $(call configure,$$p,ON) || exit 1; \
	    cmake --build --preset $$p || exit 1; \
	done
	@echo "built $(EXE)"

# The mingw tree's Kavoster target and what it links, nothing else: a tree
# that make test configured keeps its tests, unbuilt.
build-program: deps-run
	@$(call configure,mingw,OFF)
	@cmake --build --preset mingw --target Kavoster
	@echo "built $(EXE)"

# In a folder of its own inside the build tree, so that a dump named without
# a folder lands there, not in the sources. Without a DISPLAY the program
# runs on the build tree's Xvfb, where no one sees it (wine-run.sh says so).
RUN_DIR := build/mingw/run
run: build-program
	@mkdir -p $(RUN_DIR)
	@echo "Kavoster.exe runs in $(RUN_DIR): a dump named without a folder lands there"
	@# Ctrl+C ends the program and its session; the shell then ends without
	@# an error of its own, so that make reports none.
	@cd $(RUN_DIR) && trap 'exit 0' INT && KAV_USE_DISPLAY=1 "$(CURDIR)/cmake/wine-run.sh" "$(CURDIR)/$(EXE)"

# The release archives and their checksums in dist/ (scripts/dist.sh).
dist: deps-dist
	@$(call configure,mingw,OFF)
	@cmake --build --preset mingw --target dist

# The host tests, then the Windows suite once under each ANSI code page the
# program's texts meet: 1252 (single-byte, Western), 1251 (single-byte,
# Cyrillic) and 932 (double-byte, Japanese). Wine takes the code page from
# the Unix locale of each of its processes; KAV_CODE_PAGE names the one that
# a run expects, which the smoke test checks it got. The first Windows run is
# whole; the later ones leave out the tests labelled `once`, whose result
# does not depend on the run's code page (they read files alone, or run under
# one of their own, as the hex view's page runs do). One run after the other,
# as each starts and ends the build tree's Wine session; each runs whatever
# the ones before it gave, and a summary of all of them ends the output
# (scripts/test-summary.sh, from ctest's JUnit files in TEST_RESULTS).
CODE_PAGES   := C.UTF-8:1252 ru_RU.UTF-8:1251 ja_JP.UTF-8:932
TEST_RESULTS := build/test-results
CTEST_RUN    := ctest --no-tests=error --no-label-summary

test: build
	@rm -rf $(TEST_RESULTS) && mkdir -p $(TEST_RESULTS); \
	echo "== host tests"; \
	$(CTEST_RUN) --preset host --output-junit "$(CURDIR)/$(TEST_RESULTS)/host.xml"; \
	set -- "host tests" $$? "$(TEST_RESULTS)/host.xml"; \
	only=""; \
	for run in $(CODE_PAGES); do \
	    locale=$${run%%:*}; cp=$${run##*:}; \
	    echo "== Windows tests under code page $$cp (LC_ALL=$$locale)"; \
	    LC_ALL=$$locale KAV_CODE_PAGE=$$cp $(CTEST_RUN) --preset mingw $$only \
	        --output-junit "$(CURDIR)/$(TEST_RESULTS)/$$cp.xml"; \
	    set -- "$$@" "Windows tests under code page $$cp" $$? "$(TEST_RESULTS)/$$cp.xml"; \
	    only="-LE ^once$$"; \
	done; \
	sh scripts/test-summary.sh "$$@"

bench: build
	cmake --build --preset host --target bench
	cmake --build --preset mingw --target bench

# Where the C runtimes' own "0x%08X" scan reads a text differently from the
# program's parser: glibc's, then msvcrt's and mingw's under Wine. A report,
# not a test: the runtimes may differ.
scan-report: build
	cmake --build --preset host --target scan_report
	cmake --build --preset mingw --target scan_report

# Our own C and C++ sources as git knows them: nothing under build/, nothing
# of GoogleTest's. Debian's package is clang-format.
CLANG_FORMAT ?= clang-format
format:
	@command -v $(CLANG_FORMAT) >/dev/null || { echo "make format needs $(CLANG_FORMAT) (apt-get install clang-format)"; exit 1; }
	git ls-files -z -- '*.c' '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) -i

clean:
	rm -rf build dist
