// The tool column at the left edge: the logo (about), the tool groups that
// open dialogs and add shapes, and at the foot the language and the user
// guide.
import { CircleQuestionMark, FolderOpen, Image, Languages, Layers, Square, type LucideIcon } from "lucide-react";
import { useRef, useState, type ReactNode } from "react";
import { designStore } from "../../editor/store/designStore";
import { uiStore } from "../../editor/store/uiStore";
import { useI18n, type TranslationKey } from "../../i18n";
import { ShapePicker } from "../shapePicker/ShapePicker";
import { LanguagePicker } from "./LanguagePicker";
import type { ShapeType } from "../../editor/model/shape";
import { sidebarDataEntries, sidebarTextEntries, type SidebarShapeEntry } from "../../editor/shapes/sidebarEntries";
import { newShapeFields } from "./newShapes";

function ToolEntry({ icon: Icon, label, onClick }: { icon: LucideIcon; label: string; onClick: () => void }) {
  return (
    <button type="button" className="sidebar-icon" title={label} aria-label={label} onClick={onClick}>
      <Icon size={24} />
    </button>
  );
}

function Group({ caption, separated, spaced, children }: { caption: string; separated?: boolean; spaced?: boolean; children: ReactNode }) {
  return (
    <div className={`flex w-full flex-col items-center ${separated ? "border-t border-gray-200 pt-2" : ""} ${spaced ? "mb-2" : ""}`}>
      <span className="sidebar-section-label mb-1">{caption}</span>
      {children}
    </div>
  );
}

const addShape = (kind: ShapeType) => designStore.getState().addShape(kind, newShapeFields(kind));

export function Sidebar() {
  const { t, lang } = useI18n();
  const [shapePickerOpen, setShapePickerOpen] = useState(false);
  const [languagesOpen, setLanguagesOpen] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const ui = uiStore.getState;
  const shapeEntry = ({ kind, icon, labelKey }: SidebarShapeEntry) => <ToolEntry key={kind} icon={icon} label={t(labelKey)} onClick={() => addShape(kind)} />;

  return (
    <nav className="app-sidebar overflow-y-auto" data-testid="sidebar">
      <button type="button" title={t("sidebar.about")} aria-label={t("sidebar.about")} onClick={() => ui().openAboutDialog()} className="mt-1 mb-3 flex h-12 w-12 shrink-0 items-center justify-center rounded-lg bg-white shadow-sm">
        <img src="/icon.png" alt="Logo" className="h-8 w-8" />
      </button>
      <Group caption={t("sidebar.file")} spaced>
        <ToolEntry icon={FolderOpen} label={t("sidebar.open")} onClick={() => ui().openOpenDialog()} />
      </Group>
      <Group caption={t("sidebar.text")} separated spaced>
        {sidebarTextEntries.map(shapeEntry)}
      </Group>
      <Group caption={t("sidebar.data")} separated spaced>
        {sidebarDataEntries.map(shapeEntry)}
      </Group>
      <Group caption={t("sidebar.shapes")} spaced>
        <ToolEntry icon={Square} label={t("sidebar.add_shape")} onClick={() => setShapePickerOpen(true)} />
      </Group>
      <Group caption={t("sidebar.media")} separated>
        <ToolEntry icon={Image} label={t("sidebar.add_image")} onClick={() => fileInput.current?.click()} />
      </Group>
      <Group caption={t("sidebar.layer")} separated>
        <ToolEntry icon={Layers} label={t("sidebar.layers")} onClick={() => ui().setActivePanel("layers")} />
      </Group>
      <div className="mt-auto flex w-full flex-col items-center border-t border-gray-200 pt-2">
        <ToolEntry icon={Languages} label={t(`lang.${lang}` as TranslationKey)} onClick={() => setLanguagesOpen(true)} />
        <ToolEntry icon={CircleQuestionMark} label={t("sidebar.user_guide")} onClick={() => ui().openShortcutsHelp()} />
      </div>
      <input
        ref={fileInput}
        type="file"
        accept="image/*"
        className="hidden"
        data-testid="sidebar-image-input"
        onChange={(event) => {
          const file = event.target.files?.[0];
          if (!file) return;
          ui().openImageImport(file);
          event.target.value = "";
        }}
      />
      <ShapePicker isOpen={shapePickerOpen} onClose={() => setShapePickerOpen(false)} />
      {languagesOpen && <LanguagePicker onClose={() => setLanguagesOpen(false)} />}
    </nav>
  );
}
