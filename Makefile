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

# The Windows suite runs once under each ANSI code page the program's texts
# meet: 1252 (single-byte, Western), 1251 (single-byte, Cyrillic) and 932
# (double-byte, Japanese). Wine takes the code page from the Unix locale of
# each of its processes; the smoke test checks that the run got the code page
# it names. One run after the other: each starts and ends the build tree's
# Wine session. All three run even when one fails.
CODE_PAGES := C.UTF-8:1252 ru_RU.UTF-8:1251 ja_JP.UTF-8:932

test: build
	ctest --preset host
	@failed=""; \
	for run in $(CODE_PAGES); do \
	    locale=$${run%%:*}; cp=$${run##*:}; \
	    echo "== Windows tests under code page $$cp (LC_ALL=$$locale)"; \
	    LC_ALL=$$locale KAV_CODE_PAGE=$$cp ctest --preset mingw || failed="$$failed $$cp"; \
	done; \
	[ -z "$$failed" ] || { echo "Windows tests failed under code page:$$failed"; exit 1; }

# The hex view's pages and its table of blank bytes once more under the code
# pages whose bytes are not each a cell of their own: 874 (Thai marks), 1255
# (Hebrew points, right to left), 1258 (Vietnamese tone marks) and 936
# (double-byte, Simplified Chinese). The host tests state 65001's, which no
# Unix locale gives Wine as its ANSI code page.
PAGE_CODE_PAGES := th_TH.UTF-8:874 he_IL.UTF-8:1255 vi_VN.UTF-8:1258 zh_CN.UTF-8:936

.PHONY: test-pages
test: test-pages
test-pages: build
	@failed=""; \
	for run in $(PAGE_CODE_PAGES); do \
	    locale=$${run%%:*}; cp=$${run##*:}; \
	    echo "== hex view pages under code page $$cp (LC_ALL=$$locale)"; \
	    LC_ALL=$$locale KAV_CODE_PAGE=$$cp ctest --preset mingw -R '^ui_hexview$$' || failed="$$failed $$cp"; \
	done; \
	[ -z "$$failed" ] || { echo "hex view pages failed under code page:$$failed"; exit 1; }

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
