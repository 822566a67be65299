// The dungeon map's drawing on Qt's offscreen platform at a scale of 1, on the benchmarks' image
// (VARNEL_BENCH_IMAGE, or the demo image): the whole map with every room's picture drawn anew (as after
// opening an image or choosing a set), each level's outline and its tunnels' lines over them, the whole map
// with the pictures kept (as when it is uncovered), and one room changed in the document and drawn again with
// what Qt repaints for it. After the run the figures are printed beside their targets: the whole map under
// 16 ms (one frame at 60 Hz), a one-room change under a
// twentieth of the whole map.

#include "artwork/column_picture_library.h"
#include "bench/bench_images.h"
#include "document/image_document.h"
#include "dungeonmap/dungeon_map.h"
#include "dungeonmap/map_links.h"
#include "dungeonmap/map_room_button.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace varnel::bench {
namespace {

constexpr double kWholeTargetMs = 16.0;
constexpr double kOneRoomShare = 1.0 / 20.0;

struct MapSession {
    QTemporaryDir dir;
    ImageDocument document;
    Messages messages;
    ColumnPictureLibrary columns;
    std::unique_ptr<DungeonMap> map;
    QImage target;

    MapSession() {
        const std::filesystem::path image = dir.filePath("dungeons.nes").toStdString();
        writeBenchImage(image);
        messages.setRecorder([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
        document.open(image);
        document.openRoom(0x30);
        map = std::make_unique<DungeonMap>(document, messages, columns);
        map->show();
        map->setZoom(DungeonMap::kFirstZoom);
        target = QImage(map->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
        map->canvas()->render(&target);
    }
};

// Made on first use and let go before the application object goes: its windows need it to the end.
std::unique_ptr<MapSession> shared;

MapSession& session() {
    if (!shared) {
        shared = std::make_unique<MapSession>();
    }
    return *shared;
}

double wholeMs = 0;
double oneRoomMs = 0;

// The mean of one run, in milliseconds.
template <typename Run>
double timed(benchmark::State& state, Run run) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        run();
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return state.iterations() > 0 ? spent.count() / static_cast<double>(state.iterations()) : 0;
}

void wholeMapDrawnAnew(benchmark::State& state) {
    MapSession& s = session();
    // The figure is of the map as it shows the levels: outlines and the tunnels' lines among what is drawn.
    if (s.map->canvas()->links()->shownLinks().empty() || s.map->roomButton(0x71)->levelEdges() == 0) {
        state.SkipWithError("the map shows no level outlines or tunnel lines to draw");
        return;
    }
    const int drawnBefore = s.map->roomButton(0x7F)->pictureDraws();
    wholeMs = timed(state, [&] {
        for (int room = 0; room < kRoomsPerSet; ++room) {
            s.map->roomButton(room)->forgetPicture();
        }
        s.map->canvas()->render(&s.target);
        benchmark::DoNotOptimize(s.target.constBits());
    });
    // Every run drew the last room's picture again, so the figure is of drawing, not of skipping it.
    if (s.map->roomButton(0x7F)->pictureDraws() - drawnBefore != static_cast<int>(state.iterations())) {
        state.SkipWithError("the rooms' pictures were not drawn on every run");
    }
}
BENCHMARK(wholeMapDrawnAnew)->Unit(benchmark::kMillisecond);

void wholeMapPicturesKept(benchmark::State& state) {
    MapSession& s = session();
    timed(state, [&] {
        s.map->canvas()->render(&s.target);
        benchmark::DoNotOptimize(s.target.constBits());
    });
}
BENCHMARK(wholeMapPicturesKept)->Unit(benchmark::kMillisecond);

// A door of the open room changed back and forth: the document's edit, the map's response and the repaint of
// the one room Qt is asked to repaint.
void oneRoomChanged(benchmark::State& state) {
    MapSession& s = session();
    MapRoomButton* changed = s.map->roomButton(0x30);
    // Each run changes the door: from locked to wall and back, starting from what the room has.
    bool locked =
        doorTypeOf(s.document.openRoom()->fields.door(Side::North), Side::North) == DoorType::Locked;
    const int drawnBefore = changed->pictureDraws();
    oneRoomMs = timed(state, [&] {
        RoomFields fields = s.document.openRoom()->fields;
        fields.setDoor(Side::North, locked ? DoorType::Wall : DoorType::Locked);
        locked = !locked;
        s.document.editRoomFields(fields, "North Door");
        s.map->canvas()->render(&s.target, changed->pos(), QRegion(changed->geometry()));
        benchmark::DoNotOptimize(s.target.constBits());
    });
    if (changed->pictureDraws() - drawnBefore != static_cast<int>(state.iterations())) {
        state.SkipWithError("the changed room's picture was not drawn on every run");
    }
}
BENCHMARK(oneRoomChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnel::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    using namespace varnel::bench;
    shared.reset();
    bool met = true;
    if (wholeMs > 0) {
        std::printf(
            "\nwhole map, every room drawn anew with outlines and lines: %.2f ms (target under %.0f ms)\n",
            wholeMs, kWholeTargetMs);
        met = met && wholeMs < kWholeTargetMs;
    }
    if (wholeMs > 0 && oneRoomMs > 0) {
        const double share = oneRoomMs / wholeMs;
        std::printf("one room changed: %.3f ms, %.4f of the whole map (target under %.4f)\n", oneRoomMs,
                    share, kOneRoomShare);
        met = met && share < kOneRoomShare;
    }
    return met ? 0 : 1;
}
