// The hint and the list of keyboard shortcuts shown while nothing is selected.
import { Layers } from "lucide-react";
import { useI18n, type TranslationKey } from "../../i18n";

const shortcutGroups: readonly [TranslationKey, readonly [TranslationKey, string][]][] = [
  [
    "props.sel_editing",
    [
      ["props.select_all", "Ctrl + A"],
      ["props.clear_selection", "Escape"],
      ["props.delete_selection", "Delete / Backspace"],
      ["props.cut", "Ctrl + X"],
      ["props.copy", "Ctrl + C"],
      ["props.paste", "Ctrl + V"],
    ],
  ],
  [
    "props.obj_manipulation",
    [
      ["props.move_lr", "← / →"],
      ["props.move_ud", "↑ / ↓"],
      ["props.move_faster", "Shift + Arrow"],
    ],
  ],
  [
    "props.history",
    [
      ["props.undo", "Ctrl + Z"],
      ["props.redo", "Ctrl + Y"],
    ],
  ],
  [
    "props.layer_mgmt",
    [
      ["props.bring_forward", "Ctrl + ]"],
      ["props.send_backward", "Ctrl + ["],
      ["props.bring_to_front", "Ctrl + Alt + ]"],
      ["props.send_to_back", "Ctrl + Alt + ["],
    ],
  ],
  [
    "props.canvas_nav",
    [
      ["props.zoom_inout", "Mouse Wheel"],
      ["props.open_shortcuts", "Ctrl + /"],
    ],
  ],
];

export function PropertiesEmptyState() {
  const { t } = useI18n();
  return (
    <div className="flex flex-col items-center pt-5 pb-10 text-center text-sm text-gray-500">
      <Layers size={32} className="mb-2" />
      <p>{t("props.select_object")}</p>
      <div className="my-4 h-px w-full bg-gray-200" />
      {/* Each caption on one line beside its keys, which never wrap: the translations are kept short enough. */}
      <div data-testid="shortcut-captions" className="contents">
        <h3 className="mb-2 font-medium">{t("props.shortcuts_title")}</h3>
        {shortcutGroups.map(([group, rows]) => (
          <div key={group} className="mb-3 w-full text-left">
            <div className="mb-1 text-xs font-medium">{t(group)}</div>
            {rows.map(([action, keys]) => (
              <div key={action} className="flex items-center justify-between gap-2 py-0.5 text-xs">
                <span>{t(action)}</span>
                <span className="shrink-0 rounded bg-gray-100 px-1 py-0.5 font-mono text-[11px] whitespace-nowrap">{keys}</span>
              </div>
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
